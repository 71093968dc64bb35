BUILD ?= build
# The sanitizer and fuzz builds are named after BUILD, so that another BUILD
# gets folders of its own.
ASAN_BUILD ?= $(BUILD)-asan
FUZZ_BUILD ?= $(BUILD)-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp

.PHONY: all deps build run screenshot test sanitize-test fuzz-build fuzz clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Without a display the program runs on Qt's offscreen platform: the window is
# not shown, but the key server still answers.
run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then export QT_QPA_PLATFORM=offscreen; fi; \
	./$(BUILD)/vumo_qrcode

# The README's picture, docs/screenshot.png: the window on a virtual display
# with a sample key; the QR code shows this machine's address.
screenshot: build
	scripts/screenshot.sh $(BUILD)/vumo_qrcode docs/screenshot.png

# The normal tests first, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzzer; each must pass.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize-test
	@$(MAKE) --no-print-directory fuzz

# The tests carry the sanitizers' settings themselves; ctest gets them too
# for the runs that list each binary's tests.
sanitize-test: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVUMO_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVUMO_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_http_connection

# New inputs go to $(FUZZ_BUILD)/corpus, inputs that fail to
# $(FUZZ_BUILD)/artifacts; the seeds in the source tree stay as they are.
fuzz: fuzz-build
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/artifacts
	@echo "Fuzzing the key server for $(FUZZ_SECONDS) s (log: $(FUZZ_BUILD)/fuzz.log)"
	@cd $(FUZZ_BUILD) && if $(SANITIZER_ENV) ./fuzz_http_connection -max_total_time=$(FUZZ_SECONDS) \
		-timeout=10 -artifact_prefix=artifacts/ corpus $(CURDIR)/tests/fixtures/fuzz-corpus > fuzz.log 2>&1; \
	then grep -E '^#[0-9]+[[:space:]]+DONE|^Done ' fuzz.log; \
	else tail -n 60 fuzz.log; echo "The fuzzer failed; the input is in $(FUZZ_BUILD)/artifacts"; exit 1; fi

# Measures the key server against nginx on 127.0.0.1 (several minutes, the
# program's port 10999 must be free); never part of `make test`.
.PHONY: bench
bench:
	bench/run.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
