# The web build, before the core library: what the page's compiler does not find on its own.
# The page has no JSON (that is the save tool's), so it needs no JSON library.
# The page has no threads: what would run on one runs as a step of the frame loop instead.
add_library(Threads::Threads INTERFACE IMPORTED)
# The game reports bad input by exceptions in a few places (file system): keep them.
add_compile_options(-fexceptions)
