BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all bootstrap configure build play test bench fuzz sanitize format format-check clean \
	install uninstall deb web web-serve web-test web-bench

all: build

bootstrap:
	@scripts/bootstrap

$(BUILD)/build.ninja: | bootstrap
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: bootstrap $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/sawfly $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The programs, content, menu entry, icons, metadata and man page under PREFIX (DESTDIR
# in front of it when given), the programs stripped. uninstall removes what the last
# install wrote (listed in $(BUILD)/installed-files.txt; give it the same DESTDIR) and the
# game's emptied folders.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt

uninstall:
	@test -f $(BUILD)/installed-files.txt || { echo "uninstall: nothing installed from $(BUILD)"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(BUILD)/installed-files.txt | xargs -d '\n' rm -f --
	@sed -n 's|^\(.*/share/sawfly\)/.*|$(DESTDIR)\1|p' $(BUILD)/installed-files.txt | sort -u | \
	  xargs -r -d '\n' -I{} find {} -depth -type d -empty -delete
	@rm -f $(BUILD)/installed-files.txt

# A Debian package of the same files, for /usr: $(BUILD)/sawfly_<version>_<arch>.deb.
deb: build
	cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && "$$b" --benchmark_min_time=0.2; done

# libFuzzer on what a user can hand the program: scene files (the loader) and recordings
# (the replay's reader), FUZZ_SECONDS each, in their own clang tree with the engine
# instrumented too, under AddressSanitizer and UndefinedBehaviorSanitizer. Inputs stay under
# FUZZ_MAX_LEN so that most runs are small and quick; the wide scene seeds (half a megabyte)
# are run once as they are. FUZZ_WORKERS > 1 fuzzes in that many processes at once. The JSON
# and standard libraries get no coverage counters (fuzz/coverage.ignore): counting the edges
# inside them made each run about a third dearer. While fuzzing, AddressSanitizer keeps no
# stack for each allocation (about a fifth of a run's time): to see where a crash's memory
# was allocated and freed, run the target on the crash's input alone
# (`$(FUZZ_BUILD)/fuzz_scene_loader FILE`).
# What a run finds new stays in $(FUZZ_BUILD)/corpus-*; a crash leaves its input there.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_MAX_LEN ?= 65536
FUZZ_WORKERS ?= 1
FUZZ_FLAGS = -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=all \
	-fsanitize-coverage-ignorelist=$(CURDIR)/fuzz/coverage.ignore
FUZZ_ENV = ASAN_OPTIONS=malloc_context_size=0
FUZZ_RUN = -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) -artifact_prefix=$(FUZZ_BUILD)/ \
	$(if $(filter-out 1,$(FUZZ_WORKERS)),-fork=$(FUZZ_WORKERS))
fuzz: bootstrap
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAWFLY_FUZZ=ON \
	  -DSAWFLY_BENCH=OFF -DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_scene_loader fuzz_recording
	mkdir -p $(FUZZ_BUILD)/corpus-scene $(FUZZ_BUILD)/corpus-recording
	$(FUZZ_BUILD)/fuzz_scene_loader -artifact_prefix=$(FUZZ_BUILD)/ fuzz/corpus/scene-wide/*
	$(FUZZ_ENV) $(FUZZ_BUILD)/fuzz_scene_loader $(FUZZ_RUN) -dict=fuzz/scene.dict $(FUZZ_BUILD)/corpus-scene \
	  fuzz/corpus/scene
	$(FUZZ_ENV) $(FUZZ_BUILD)/fuzz_recording $(FUZZ_RUN) -dict=fuzz/recording.dict $(FUZZ_BUILD)/corpus-recording \
	  fuzz/corpus/recording

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer (float-to-int
# conversions included), in its own tree. Leaks inside the system's GL and sound libraries
# are suppressed by scripts/sanitize/lsan.supp; every other leak fails the run. Libraries
# are kept loaded at dlclose (nodlclose.c) so that those leaks keep their library names.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer
SANITIZE_ENV = LD_PRELOAD=$(abspath $(SANITIZE_BUILD))/libnodlclose.so \
	ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0:strict_string_checks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitize/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
sanitize: bootstrap
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAWFLY_BENCH=OFF \
	  -DCMAKE_C_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" $(SANITIZE_CMAKE_FLAGS)
	cc -shared -fPIC -O2 -o $(SANITIZE_BUILD)/libnodlclose.so scripts/sanitize/nodlclose.c
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) --timeout 1200

# clang-format over every C++ file of the tree; format-check lists the files that differ.
FORMAT_DIRS = src tests bench fuzz
format:
	@scripts/format-check --fix $(FORMAT_DIRS)
format-check:
	@scripts/format-check $(FORMAT_DIRS)

clean:
	rm -rf $(BUILD)

# The game in a web page (emcc), in its own tree; Bullet and SQLite for it are built once
# into WEB_CACHE. web-serve serves the page on loopback only.
WEB_BUILD ?= build-web
WEB_CACHE ?= $(HOME)/.cache/sawfly-web
WEB_PORT ?= 8480
WEB_ENV = NODE_PATH=/usr/share/nodejs
# More options for the web tree, e.g. WEB_CMAKE_FLAGS=-DSAWFLY_WEB_NAMES=ON (names in the .wasm).
WEB_CMAKE_FLAGS ?=
web:
	@scripts/bootstrap --web
	@deps=$$(JOBS=$(JOBS) scripts/web-deps $(WEB_CACHE)) && \
	  want="$$deps $(WEB_CMAKE_FLAGS)" && \
	  if [ ! -f $(WEB_BUILD)/build.ninja ] || [ "$$(cat $(WEB_BUILD)/.configured-with 2>/dev/null)" != "$$want" ]; then \
	    $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSAWFLY_WEB_DEPS=$$deps \
	      $$(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache) $(WEB_CMAKE_FLAGS) && \
	    echo "$$want" >$(WEB_BUILD)/.configured-with; fi
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

web-serve: web
	node scripts/web-serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# The page's state is compared with the desktop program's dump when $(BUILD)/sawfly is built.
web-test: web
	WEB_CACHE=$(WEB_CACHE) SAWFLY_DESKTOP=$(abspath $(BUILD))/sawfly tests/web/run $(WEB_BUILD)

web-bench: web
	WEB_CACHE=$(WEB_CACHE) bench/web/run $(WEB_BUILD)
