/*
 * Turns records into JSON objects and strict JSON back into records, and from JSON text makes the
 * bytes of a record file. Both directions walk the same field list through ForEachField, so a
 * field's name and place are the same whether it is written or read. Inside, a refusal travels as
 * a thrown Bad or DuplicateKey, and the two public readers turn it into the error of a Decoded.
 * RecordFileFromJson runs the whole chain: parse, build the record, encode it, then decode the
 * bytes and compare before it hands them out.
 */
#include "persistence/record_json.h"

#include <cstdint>
#include <type_traits>
#include <limits>
#include <set>
#include <unordered_set>
#include <vector>

#include "persistence/record_files.h"

namespace tav {

using nlohmann::ordered_json;

namespace {

ordered_json Nullable(const NullableString& s) { return s ? ordered_json(*s) : ordered_json(nullptr); }

// A null element stays in its place as a JSON null, so the array keeps its length and its indexes.
ordered_json Texts(const std::vector<NullableString>& v) {
  ordered_json a = ordered_json::array();
  for (const NullableString& s : v) a.push_back(Nullable(s));
  return a;
}

ordered_json Ints(const std::vector<std::int32_t>& v) {
  ordered_json a = ordered_json::array();
  for (std::int32_t x : v) a.push_back(x);
  return a;
}

// The class name, then every field in file order.
template <class R>
ordered_json ToJson(const R& d) {
  // ordered_json keeps keys in the order they are inserted, where plain nlohmann::json would sort
  // them; the order of the assignments below is the order of the output.
  ordered_json j;
  j["class"] = RecordDescription<R>::className;
  ForEachField<R>([&](const auto& f) {
    const auto& v = d.*f.member;
    using M = std::decay_t<decltype(v)>;
    // Nullable strings and the two vector forms go through the helpers above; any other member
    // type is assigned to the JSON value directly.
    if constexpr (std::is_same_v<M, NullableString>) j[std::string(f.name)] = Nullable(v);
    else if constexpr (std::is_same_v<M, std::vector<std::int32_t>>) j[std::string(f.name)] = Ints(v);
    else if constexpr (std::is_same_v<M, std::vector<NullableString>>) j[std::string(f.name)] = Texts(v);
    else j[std::string(f.name)] = v;
  });
  return j;
}

// A refusal with its message. It does not derive from std::exception, so only a handler that names
// it, like the one in RecordFromJson, turns it into an error.
struct Bad {
  std::string what;
};

// Reads the fields of one JSON object, checking that it holds exactly the expected keys.
class Fields {
 public:
  // Two passes make the keys of the object equal to the expected set: the first refuses extras,
  // the second finds gaps. "class" is expected too, since it sits beside the fields. The getters
  // can then call at() on an expected key without meeting a missing one.
  Fields(const nlohmann::json& j, const std::vector<std::string>& keys) : j_(j) {
    std::set<std::string> expected{"class"};
    for (const std::string& k : keys) expected.insert(k);
    for (const auto& item : j.items()) {
      if (expected.count(item.key()) == 0) throw Bad{"unknown key \"" + item.key() + "\""};
    }
    for (const std::string& k : expected) {
      if (!j.contains(k)) throw Bad{"missing key \"" + k + "\""};
    }
  }

  std::int32_t Int(const std::string& key) const { return IntOf(j_.at(key), "\"" + key + "\""); }
  bool Bool(const std::string& key) const {
    const nlohmann::json& v = j_.at(key);
    if (!v.is_boolean()) throw Bad{std::string("\"") + key + "\" must be true or false"};
    return v.get<bool>();
  }
  NullableString Text(const std::string& key) const { return TextOf(j_.at(key), "\"" + key + "\""); }
  // One bad element refuses the whole array, and the message gives its zero-based position after
  // the key, such as [2] for the third.
  std::vector<std::int32_t> Ints(const std::string& key) const {
    const nlohmann::json& v = j_.at(key);
    if (!v.is_array()) throw Bad{std::string("\"") + key + "\" must be an array of integers"};
    std::vector<std::int32_t> out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
      out.push_back(IntOf(v[i], std::string("\"") + key + "\"[" + std::to_string(i) + "]"));
    return out;
  }
  std::vector<NullableString> Texts(const std::string& key) const {
    const nlohmann::json& v = j_.at(key);
    if (!v.is_array()) throw Bad{std::string("\"") + key + "\" must be an array of strings or nulls"};
    std::vector<NullableString> out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
      out.push_back(TextOf(v[i], std::string("\"") + key + "\"[" + std::to_string(i) + "]"));
    return out;
  }

 private:
  // Accepts only JSON integers, so 1.0 is refused although its value is whole. 2147483647 passes
  // and 2147483648 does not.
  static std::int32_t IntOf(const nlohmann::json& v, const std::string& what) {
    if (!v.is_number_integer()) throw Bad{what + " must be an integer"};
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // Unsigned values are compared as uint64 first: read as int64, 18446744073709551615 would
    // become -1 and pass the range check.
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(hi)) throw Bad{what + " " + v.dump() + " is outside int32"};
      return static_cast<std::int32_t>(u);
    }
    const auto s = v.get<std::int64_t>();
    if (s < lo || s > hi) throw Bad{what + " " + v.dump() + " is outside int32"};
    return static_cast<std::int32_t>(s);
  }
  // Null gives an empty optional, which stays distinct from the empty string "".
  static NullableString TextOf(const nlohmann::json& v, const std::string& what) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) throw Bad{what + " must be a string or null"};
    return v.get<std::string>();
  }

  // Held by reference, so the JSON value must outlive this object.
  const nlohmann::json& j_;
};

// Every field of the class, each once and of its form, and no other key.
template <class R>
R FromJson(const nlohmann::json& j) {
  // The names are gathered before any value is read, so a wrong set of keys is reported ahead of a
  // wrong value.
  std::vector<std::string> keys;
  ForEachField<R>([&](const auto& f) { keys.emplace_back(f.name); });
  Fields fields(j, keys);
  R d;
  ForEachField<R>([&](const auto& f) {
    auto& m = d.*f.member;
    const std::string key(f.name);
    using M = std::decay_t<decltype(m)>;
    if constexpr (std::is_same_v<M, std::int32_t>) m = fields.Int(key);
    else if constexpr (std::is_same_v<M, bool>) m = fields.Bool(key);
    else if constexpr (std::is_same_v<M, NullableString>) m = fields.Text(key);
    else if constexpr (std::is_same_v<M, std::vector<std::int32_t>>) m = fields.Ints(key);
    else m = fields.Texts(key);
  });
  return d;
}

struct DuplicateKey {
  std::string key;
};

// Parses JSON text, refusing a key given twice in one object (the last one would win unseen).
nlohmann::json ParseStrict(std::string_view text) {
  // One set of seen keys per object still open, innermost last. In {"a":{"b":1},"b":2} the inner
  // "b" goes into the second set, which is popped at the inner brace, so the outer "b" is new to
  // the first set and passes; {"a":1,"a":2} throws at the second "a".
  std::vector<std::unordered_set<std::string>> open;
  return nlohmann::json::parse(text, [&open](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (event == E::object_start) {
      open.emplace_back();
    } else if (event == E::object_end) {
      if (!open.empty()) open.pop_back();
    } else if (event == E::key && !open.empty()) {
      std::string key = parsed.get<std::string>();
      if (!open.back().insert(key).second) throw DuplicateKey{std::move(key)};
    }
    // Returning false would make the parser discard the value.
    return true;
  });
}

}  // namespace

ordered_json RecordToJson(const AnyRecord& record) {
  return std::visit([](const auto& r) { return ToJson(r); }, record);
}

Decoded<AnyRecord> RecordFromJson(const nlohmann::json& j) {
  Decoded<AnyRecord> out;
  try {
    if (!j.is_object()) throw Bad{"the record must be a JSON object"};
    // Must come before the lookups below: operator[] on a const object requires the key to exist.
    if (!j.contains("class")) throw Bad{"missing key \"class\""};
    if (!j["class"].is_string()) throw Bad{"\"class\" must be a string"};
    const std::string cls = j["class"].get<std::string>();
    std::string classes;
    // Goes on through all the types even after a match, because the same walk builds the list of
    // class names for the error message.
    ForEachRecordType([&](auto* type) {
      using R = std::remove_pointer_t<decltype(type)>;
      classes += (classes.empty() ? "" : ", ") + std::string(RecordDescription<R>::className);
      if (cls == RecordDescription<R>::className) out.value = FromJson<R>(j);
    });
    if (!out.value) throw Bad{"\"class\" \"" + cls + "\" is none of " + classes};
  } catch (const Bad& b) {
    out.error = b.what;
  }
  return out;
}

Decoded<std::string> RecordFileFromJson(std::string_view text) {
  Decoded<std::string> out;
  // The JSON reader takes a NUL byte for the end of the text, so whatever follows one would pass
  // unread; no JSON text holds one raw (inside a string it is written \u0000).
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    out.error = "the input holds a NUL byte at offset " + std::to_string(nul) + "; JSON text has none";
    return out;
  }
  nlohmann::json j;
  try {
    j = ParseStrict(text);
  } catch (const DuplicateKey& d) {
    out.error = "the key \"" + d.key + "\" is given twice";
    return out;
  } catch (const nlohmann::json::out_of_range& e) {
    // nlohmann's out_of_range derives from its exception class, so this handler has to stand
    // before the general one. A number such as 1e999 ends here.
    out.error = std::string("the input holds a number out of range (") + e.what() + ")";
    return out;
  } catch (const nlohmann::json::exception& e) {
    out.error = std::string("the input is no JSON object: ") + e.what();
    return out;
  } catch (const std::bad_alloc&) {
    out.error = "the input is too large to read";
    return out;
  }
  Decoded<AnyRecord> record = RecordFromJson(j);
  if (!record) {
    out.error = std::move(record.error);
    return out;
  }
  std::string bytes;
  try {
    // An exception from the encoder becomes the error text rather than leaving this function.
    bytes = EncodeRecord(*record.value);
  } catch (const std::exception& e) {
    out.error = e.what();
    return out;
  }
  // What is written is what the game reads back, or it is not written at all.
  if (bytes.size() > kMaxRecordFileSize) {
    out.error = "the record would take " + std::to_string(bytes.size()) + " bytes, more than the game reads (" +
                std::to_string(kMaxRecordFileSize) + ")";
    return out;
  }
  Decoded<AnyRecord> back = DecodeAnyRecord(bytes);
  // The test of `back` comes first, so its value is read only when decoding gave one.
  if (!back || !(*back.value == *record.value)) {
    out.error = "the game could not read this record back" + (back ? std::string() : " (" + back.error + ")");
    return out;
  }
  // The only place the value is set: every earlier return leaves it empty, with the error filled
  // in.
  out.value = std::move(bytes);
  return out;
}

}  // namespace tav
