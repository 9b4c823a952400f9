#pragma once
#include <memory>
#include <string>

#include "engine/library.h"
#include "engine/runtime.h"

namespace wbtest {

// A library built from inline JSON, and a runtime on a virtual clock with a null mixer.
struct Fixture {
    wb::Library lib;
    std::unique_ptr<wb::Runtime> rt;
    explicit Fixture(const std::string& json = "{\"symbols\":{}}") {
        lib.loadJsonText(json, "inline.json");
        rt = std::make_unique<wb::Runtime>(lib, std::make_unique<wb::NullMixer>());
        rt->trace().setEcho(false);
        rt->random().seed(42);
    }
};

}  // namespace wbtest
