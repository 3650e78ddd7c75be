# Builds, packages, runs and tests Setup.exe. Every target installs what it needs first (make deps: Debian
# packages and libjpeg-turbo cross-built for Windows) and is quick when nothing changed.
#   make run     build and stage only the x86_64 program, start dist/win64/Setup.exe under Wine (screenshot when
#                there is no display)
#   make test    all builds with warnings as errors and every test suite; ends with "N passed, N failed";
#                ONLY="step ..." runs only those steps (and the builds they need), FILTER= picks GoogleTest cases
#   make dist    both program folders; SIGN_PFX=file SIGN_PASSWORD_FILE=file [SIGN_TIMESTAMP_URL=url] signs Setup.exe
#   make reproduce  builds twice in two fresh folders and compares the shipped programs byte for byte
#   make test-win32  only the 32-bit program's end-to-end run, in an emulated machine (scripts/vm32.sh)
# WERROR=OFF builds without -Werror; JOBS sets parallel compile jobs; FUZZ_SECONDS caps the time per fuzz target
# (each runs to FUZZ_RUNS executions, default 1,000,000, unless the time runs out first).
SHELL := /bin/bash
WERROR ?= ON
JOBS ?= 2
FUZZ_SECONDS ?= 900
export WERROR JOBS FUZZ_SECONDS ONLY FILTER SIGN_PFX SIGN_PASSWORD_FILE SIGN_TIMESTAMP_URL

.PHONY: deps build dist run test test-win32 bench fuzz assets reproduce clean distclean

deps:
	@bash scripts/setup.sh

build: deps
	@bash scripts/build.sh all

dist: build
	@bash scripts/dist.sh win32 win64

# Only what it shows: the x86_64 program, its window waiter and its folder (make dist builds both).
run:
	@bash scripts/setup.sh run
	@bash scripts/build.sh win64 -- Setup InstDB WaitWindow
	@bash scripts/dist.sh win64
	@bash scripts/run.sh

test: deps
	@bash scripts/test.sh

test-win32: deps
	@bash scripts/build.sh native win32
	@bash scripts/dist.sh win32
	@bash scripts/vm32.sh

bench: build
	@bash scripts/bench.sh

reproduce: deps
	@bash scripts/reproduce.sh

fuzz: deps
	@bash scripts/fuzz.sh run $(FUZZ_SECONDS)

# Regenerates the committed program icon and background picture from their generators.
assets: deps
	@bash scripts/build.sh native -- icongen wallpaper
	build/native/icongen resources/MAINICON.ico
	build/native/wallpaper resources/wall.jpg

# Keeps build/deps (the cross-built libjpeg) and the Wine prefixes, which take longest to make again.
clean:
	rm -rf build/native build/win32 build/win64 build/fuzz build/test-logs dist

distclean:
	rm -rf build dist
