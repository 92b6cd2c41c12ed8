# The two commands: `make run` and `make test`. Every target sets the machine up first.
SHELL := /bin/bash
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build web cpp test run bench clean

setup:
	@scripts/setup

web: setup
	@scripts/build-web

cpp: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The host embeds the web client's build, so the web client is built first.
build: web cpp

test: build
	@scripts/test

run: build
	@scripts/run

bench: build
	@scripts/bench

clean:
	rm -rf $(BUILD_DIR) apps/web/dist apps/web/dist-e2e
