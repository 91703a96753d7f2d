// The page's helpers that SDL's own browser code calls by name: they are kept in the build
// because the game's first call below needs them.
mergeInto(LibraryManager.library, {
  tav_page_keep__deps: ['$autoResumeAudioContext', '$dynCall'],
  tav_page_keep: function () {},
});
