# Tavrindo: the two commands of the README, and the rest of the workflow.
PRESET ?= default
BUILD  := build/$(PRESET)
# One compile job per core, but no more than the memory now free holds (about 1 GB a job with
# the tests' headers), so a busy shared machine slows the build down instead of killing compilers.
JOBS   ?= $(shell cores=$$(nproc 2>/dev/null || echo 2); \
            mem=$$(awk '/^MemAvailable:/ { print int($$2 / 1048576) }' /proc/meminfo 2>/dev/null); \
            [ -n "$$mem" ] && [ "$$mem" -lt "$$cores" ] && cores=$$mem; \
            [ "$$cores" -lt 1 ] && cores=1; echo $$cores)
ARGS   ?=

.PHONY: server server-test server-bench all deps configure build run test bench fuzz screenshots latency debug-test tsan-test install deb deb-test web serve web-test windows windows-test clean

all: build

deps:
	@scripts/deps.sh

configure: deps
	@cmake --preset $(PRESET) $(if $(WERROR),-DTAVRINDO_WERROR=ON) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Build and play.
run: build
	@$(BUILD)/tavrindo $(ARGS)

# Build and pass the tests.
test: build
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure $(if $(LABEL),-L $(LABEL))

debug-test:
	@$(MAKE) --no-print-directory test PRESET=debug

tsan-test:
	@$(MAKE) --no-print-directory test PRESET=tsan

bench:
	@scripts/deps.sh
	@cmake --preset bench >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b" $(ARGS); done

fuzz:
	@scripts/deps.sh clang libclang-rt-14-dev
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS)
	@echo "Fuzz targets are in build/fuzz/fuzz/ (run one on a copy of its corpus, e.g. cp -r fuzz/corpus/nrbf_reader /tmp/c && build/fuzz/fuzz/fuzz_nrbf_reader -max_total_time=60 /tmp/c)"

# The reaction bot: what the game adds to a reaction time, and docs/latency.png.
latency: build
	@scripts/latency.sh $(BUILD)/tavrindo $(BUILD)/tavrindo-save

# The score server of a group (docs/server.md): build/default/server/tavrindo-server.
server: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tavrindo-server
	@echo "$(BUILD)/server/tavrindo-server (--help for its options)"

# Its tests alone: a real SQLite file, a PostgreSQL started for the run, the real server.
server-test: build
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure -L server

# Queries and submissions per second on one core over SQLite and PostgreSQL, beside a bare
# handler answering a fixed body; p99 latencies; the cost of a submit and a query from 1,000 to
# 1,000,000 players.
server-bench:
	@scripts/deps.sh libcpp-httplib-dev libpqxx-dev libsqlite3-dev libssl-dev postgresql
	@cmake --preset bench >/dev/null
	@cmake --build build/bench -j $(JOBS) --target tavrindo-server tavrindo-server-bench
	@scripts/server-bench.sh build/bench/server $(ARGS)

screenshots: build
	@scripts/screenshots.sh $(BUILD)/tavrindo docs/screenshots

# Install the game, tavrindo-save, the desktop entry and the icon under PREFIX (DESTDIR is
# honoured for packaging).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package: build/deb/tavrindo_VERSION_ARCH.deb, checked by lintian, desktop-file-validate
# and appstreamcli.
deb:
	@scripts/deb.sh $(JOBS)

# The package installed into a clean Debian bookworm (debootstrap, cached in ~/.cache/tavrindo/),
# played there, removed and purged; needs root for chroot and its mounts.
deb-test: deb
	@tests/deb/run.sh build/deb/tavrindo_*.deb

# The game for the browser: build/web/ (index.html, index.js, index.wasm, index.data).
# emscripten's JavaScript tools need Debian's acorn, which a Node.js from elsewhere does not see.
web:
	@scripts/deps.sh librsvg2-bin
	@prefix=$$(scripts/web-deps.sh --print-prefix) && \
	  cmake --preset web -DTAVRINDO_WEB_DEPS="$$prefix" >/dev/null
	@NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs cmake --build build/web-build -j $(JOBS)
	@du -cb build/web/index.html build/web/index.js build/web/index.wasm build/web/index.data | tail -n 1 | \
	  awk '{ printf "build/web: %.2f MB to download\n", $$1 / 1000000 }'

# Serves build/web on http://localhost:8080 (PORT=... for another port, HOST=0.0.0.0 for the
# local network).
serve: web
	@tests/web/serve.mjs build/web $(or $(PORT),8080) $(or $(HOST),127.0.0.1)

# Plays the page in a headless Chromium.
web-test: web build
	@tests/web/run.sh

# The game for 64-bit Windows, cross-built with Debian's mingw-w64 over libraries built from
# Debian's sources: build/windows/tavrindo-windows-x64.zip (the game, tavrindo-save, the font,
# the licences, a README for players).
windows:
	@scripts/deps.sh
	@prefix=$$(scripts/windows-deps.sh --print-prefix) && \
	  cmake --preset windows -DTAVRINDO_WINDOWS_DEPS="$$prefix" $(if $(WERROR),-DTAVRINDO_WERROR=ON) >/dev/null
	@cmake --build build/windows-build -j $(JOBS)
	@ls -l build/windows/tavrindo-windows-x64.zip | awk '{ printf "build/windows: tavrindo-windows-x64.zip, %.2f MB\n", $$5 / 1000000 }'

# The Windows build's tests under Wine (the Linux build draws the menu it is compared with).
windows-test: windows build
	@scripts/windows-test.sh $(if $(LABEL),-L $(LABEL))

clean:
	@rm -rf build
