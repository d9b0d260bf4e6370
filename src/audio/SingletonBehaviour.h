#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "common/SingleInstance.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

// Base of a component of which the loaded scenes hold a single instance, found on first use. It neither
// removes duplicates nor keeps its object across scene loads: the deriving class decides both.
template <class T>
class SingletonBehaviour : public engine::Component {
  public:
    // The first active T of the loaded scenes. With none, throws std::logic_error, which ends the caller's
    // handler as using an absent instance would.
    static T& Instance() {
        T* found = Lookup();
        if (!found) throw std::logic_error("no " + ClassName() + " in the loaded scenes");
        return *found;
    }

  protected:
    // The instance, searched for again when it is empty or destroyed; with none, logs "<T>is nothing" as an
    // error and gives nullptr.
    static T* Lookup() {
        T* found = FindSingleInstance(instance);
        if (!found) engine::Log::Error(ClassName() + "is nothing");
        return found;
    }

  private:
    static std::string ClassName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 ? demangled.get() : typeid(T).name();
        size_t scope = name.rfind(':');
        return scope == std::string::npos ? name : name.substr(scope + 1);
    }

    static inline engine::Ref<T> instance;
};
