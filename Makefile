# Plumvex: `make run` starts the program, `make test` runs every test.
# Both install whatever Debian packages are missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Rebuilds reuse earlier compilations when ccache is installed.
LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: deps configure build run test install package sanitize bench screenshot fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(LAUNCHER) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-program $(BUILD)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Installs the programs, the help file, the desktop entry and the icon under
# CMAKE_INSTALL_PREFIX (default /usr/local; e.g. CMAKE_FLAGS=-DCMAKE_INSTALL_PREFIX=$$HOME/.local),
# or under DESTDIR for packaging.
install: build
	@cmake --install $(BUILD)
	@if [ -z "$$DESTDIR" ] && command -v update-desktop-database >/dev/null; then \
	  update-desktop-database "$$(cmake -L -N $(BUILD) | sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p')/share/applications" 2>/dev/null || true; \
	fi

# The Debian package plumvex_<version>_<arch>.deb in the build folder, checked
# with lintian when it is installed (scripts/install-deps --package).
package: build
	@scripts/install-deps --package
	@cd $(BUILD) && cpack -G DEB >/dev/null && ls -1 $(CURDIR)/$(BUILD)/plumvex_*.deb
	@lintian --no-tag-display-limit $(BUILD)/plumvex_*.deb || true

# Everything built with AddressSanitizer and UndefinedBehaviorSanitizer, then
# the full test suite; any report fails the run.
sanitize: deps
	@cmake -S . -B $(BUILD)-sanitize -G Ninja $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all" \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	@cd $(BUILD)-sanitize && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp \
	  ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/install-deps --bench
	@cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMVEX_BENCH=ON -DPLUMVEX_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@bench/run-all $(BUILD)-bench

screenshot: build
	@scripts/screenshot $(BUILD)

fuzz:
	@scripts/install-deps --fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G Ninja -DPLUMVEX_FUZZ=ON -DPLUMVEX_GUI=OFF -DPLUMVEX_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS)
	@fuzz/run-all $(BUILD)-fuzz

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz $(BUILD)-sanitize
