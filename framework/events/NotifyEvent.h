#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "framework/events/GameEventArgs.h"
#include "framework/events/SignatureText.h"

namespace Kestrow::Framework::Events {

// An event handler: something to call with a sender (any object, or none; the bus always
// passes none) and the notification's argument list.
//
// A handler is a receiver and a method. Two handlers are equal when they name the same
// receiver object and the same method, so a handler built afresh for the same pair
// unsubscribes the one subscribed earlier:
//
//     bus.Subscribe("OnJump", NotifyEvent::Bind<&Stat::OnEvent>(*this));
//     bus.Unsubscribe("OnJump", NotifyEvent::Bind<&Stat::OnEvent>(*this));
//
// Free functions bind without a receiver (Bind<&OnJump>()), and a callable object such as
// a lambda binds by reference (BindCallable(callable)): the callable object is the
// receiver, so it is the identity, and it must outlive its subscriptions.
//
// A handler does not own its receiver. Whoever subscribes it unsubscribes it before the
// receiver goes (EventSubscription does that by itself). Copying a handler is copying
// two pointers.
class NotifyEvent {
  public:
    // The empty handler: calling it does nothing; it equals only other empty handlers.
    NotifyEvent() = default;

    template <auto Method, typename ReceiverType>
    requires std::is_member_function_pointer_v<decltype(Method)>
    static NotifyEvent Bind(ReceiverType& receiver) {
        using Target = typename Detail::FunctionTypeOf<decltype(Method)>::receiver;
        static_assert(std::is_convertible_v<ReceiverType*, Target*>,
                      "the method belongs to another class than the receiver");
        static_assert(
            std::is_invocable_v<decltype(Method), Target*, const void*, const GameEventArgs&>,
            "a handler method takes (const void* sender, const GameEventArgs& args)");
        Target* target = std::addressof(receiver);
        return NotifyEvent(const_cast<void*>(static_cast<const void*>(target)),
                           &MemberMethod<Method>::kMethod);
    }

    template <auto Function>
    requires std::is_pointer_v<decltype(Function)> &&
        std::is_function_v<std::remove_pointer_t<decltype(Function)>>
    static NotifyEvent Bind() {
        static_assert(std::is_invocable_v<decltype(Function), const void*, const GameEventArgs&>,
                      "a handler function takes (const void* sender, const GameEventArgs& args)");
        return NotifyEvent(nullptr, &FreeMethod<Function>::kMethod);
    }

    template <typename Callable>
    requires(!std::is_function_v<Callable>) static NotifyEvent BindCallable(Callable& callable) {
        static_assert(std::is_invocable_v<Callable&, const void*, const GameEventArgs&>,
                      "a handler callable takes (const void* sender, const GameEventArgs& args)");
        return NotifyEvent(const_cast<void*>(static_cast<const void*>(std::addressof(callable))),
                           &CallableMethod<Callable>::kMethod);
    }
    // A temporary callable would be gone before the handler is called.
    template <typename Callable>
    static NotifyEvent BindCallable(const Callable&& callable) = delete;

    void operator()(const void* sender, const GameEventArgs& args) const {
        if (method != nullptr) {
            method->invoke(receiver, sender, args);
        }
    }

    explicit operator bool() const { return method != nullptr; }

    // The text form of the method's signature: return type, name and parameter types, as
    // in "void OnEvent(const void*, const GameEventArgs&)"; "none" for the empty handler.
    std::string_view Description() const {
        return method != nullptr ? method->description : std::string_view("none");
    }

    // The receiver bound, as an address; nullptr for free functions and the empty handler.
    const void* ReceiverAddress() const { return receiver; }

    friend bool operator==(const NotifyEvent& a, const NotifyEvent& b) {
        return a.receiver == b.receiver && a.method == b.method;
    }

  private:
    struct Method {
        void (*invoke)(void* receiver, const void* sender, const GameEventArgs& args);
        std::string_view description;
    };

    // One Method per bound method; its address is the method's identity.
    template <auto MemberFunction>
    struct MemberMethod {
        using Traits = Detail::FunctionTypeOf<decltype(MemberFunction)>;
        using Target = typename Traits::receiver;
        static void Invoke(void* receiver, const void* sender, const GameEventArgs& args) {
            static_cast<void>((static_cast<Target*>(receiver)->*MemberFunction)(sender, args));
        }
        static constexpr Method kMethod{
            &Invoke, Detail::SignatureOf<typename Traits::type, MemberFunction>::value};
    };

    template <auto Function>
    struct FreeMethod {
        static void Invoke(void*, const void* sender, const GameEventArgs& args) {
            static_cast<void>(Function(sender, args));
        }
        static constexpr Method kMethod{
            &Invoke, Detail::SignatureOf<typename Detail::FunctionTypeOf<decltype(Function)>::type,
                                         Function>::value};
    };

    template <typename Callable>
    struct CallableMethod {
        static void Invoke(void* receiver, const void* sender, const GameEventArgs& args) {
            static_cast<void>((*static_cast<Callable*>(receiver))(sender, args));
        }
        static constexpr std::string_view Describe() {
            if constexpr (requires { &Callable::operator(); }) {
                using Call = decltype(&std::remove_cv_t<Callable>::operator());
                return Detail::CallOperatorSignature<
                    typename Detail::FunctionTypeOf<Call>::type>::value;
            } else {
                return Detail::TypeText<std::remove_cv_t<Callable>>::value;
            }
        }
        static constexpr Method kMethod{&Invoke, Describe()};
    };

    NotifyEvent(void* target, const Method* bound) : receiver(target), method(bound) {}

    void* receiver = nullptr;
    const Method* method = nullptr;
};

}  // namespace Kestrow::Framework::Events
