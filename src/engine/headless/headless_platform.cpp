/*
 * Answers the game's service requests by appending text to one shared list, so calls to different
 * services keep their order. Queries such as IsPlaying read kept state and add no line.
 * HeadlessPlatform owns the recorder, clock and generators and hands out pointers to them, so it
 * must stay in place while a Services bundle is in use.
 */
#include "engine/headless/headless_platform.h"

namespace tav {

void RecordingServices::Write(std::string_view line) {
  logLines.emplace_back(line);
  calls.push_back("log " + std::string(line));
  // The sink runs last, when both lists already hold the line.
  if (logSink) logSink(std::string(line));
}

int RecordingServices::CreateChannel() {
  // Numbers count up from 1 and are not reused after DestroyChannel.
  int ch = nextChannel_++;
  playing_[ch] = false;
  calls.push_back("audio.create " + std::to_string(ch));
  return ch;
}
void RecordingServices::DestroyChannel(int channel) {
  playing_.erase(channel);
  calls.push_back("audio.destroy " + std::to_string(channel));
}
void RecordingServices::SetClip(int channel, std::string_view clip) {
  calls.push_back("audio.clip " + std::to_string(channel) + " " + std::string(clip));
}
void RecordingServices::SetVolume(int channel, float volume) {
  calls.push_back("audio.volume " + std::to_string(channel) + " " + std::to_string(volume));
}
void RecordingServices::SetPitch(int channel, float pitch) {
  calls.push_back("audio.pitch " + std::to_string(channel) + " " + std::to_string(pitch));
}
void RecordingServices::SetLoop(int channel, bool loop) {
  calls.push_back("audio.loop " + std::to_string(channel) + (loop ? " on" : " off"));
}
void RecordingServices::Play(int channel) {
  playing_[channel] = true;
  calls.push_back("audio.play " + std::to_string(channel));
}
void RecordingServices::Stop(int channel) {
  playing_[channel] = false;
  calls.push_back("audio.stop " + std::to_string(channel));
}
bool RecordingServices::IsPlaying(int channel) {
  // A lookup by find leaves an unknown channel unadded; it counts as silent. No clip ends by
  // itself: a channel plays until Stop or DestroyChannel.
  auto it = playing_.find(channel);
  return it != playing_.end() && it->second;
}
void RecordingServices::Vibrate() { calls.push_back("vibrate"); }
void RecordingServices::ShakeScreen() { calls.push_back("shake"); }
void RecordingServices::Open(const std::string& url, Done done) {
  calls.push_back("url " + url);
  // The callback runs before Open returns.
  if (done) done({urlOpens, url});
}

bool RecordingServices::SetText(const std::string& text) {
  calls.push_back("clipboard " + text);
  return clipboardWorks;
}
void RecordingServices::ShareText(const std::string& subject, const std::string& text) {
  calls.push_back("share " + subject + "|" + text);
}

void RecordingServices::Show(std::string_view text) { calls.push_back("notice " + std::string(text)); }

bool RecordingServices::Called(std::string_view prefix) const { return CountCalls(prefix) > 0; }
int RecordingServices::CountCalls(std::string_view prefix) const {
  int n = 0;
  // A plain prefix match: "audio.play 1" also counts "audio.play 10".
  for (const auto& c : calls)
    if (std::string_view(c).substr(0, prefix.size()) == prefix) ++n;
  return n;
}

// The product is cut to its low 32 bits: seed 2 gives 5308871522, kept as 1013904226.
HeadlessPlatform::HeadlessPlatform(std::uint64_t seed, UtcTime now, Rewind rewind)
    : clock(now),
      seeds(seed, rewind),
      random(static_cast<std::uint32_t>(seed * 2654435761u), rewind),
      ads(std::make_unique<NoAdsSdk>()) {}

Services HeadlessPlatform::services() {
  Services s;
  s.clock = &clock;
  s.log = &recorder;
  s.audio = &recorder;
  s.vibration = &recorder;
  s.urls = &recorder;
  s.share = &recorder;
  s.notice = &recorder;
  s.clipboard = &recorder;
  s.random = &random;
  s.seeds = &seeds;
  // Replacing `ads` later leaves bundles already handed out pointing at the old one.
  s.ads = ads.get();
  return s;
}

}  // namespace tav
