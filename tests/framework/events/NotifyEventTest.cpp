/*
 * Checks the handler value that event subscriptions are made of: how it is bound to a method, free
 * function or callable object, how calls reach that target, when two handlers count as equal, and
 * what text describes them. The small listener types below supply the targets, covering a const
 * method, an inherited method and a method of a class template. Member targets record into their
 * own receiver, while the free functions write through a shared pointer that a test must set
 * before calling them. The equality and description tests only build and compare handlers, so they
 * run without that pointer.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/NotifyEvent.h"

namespace Kestrow::Framework::Events {
namespace {

// Free functions have no receiver to record into, so they reach the test's journal through this
// pointer. They use it without a null check, so a test that calls them must point it at a live
// vector first.
std::vector<std::string>* freeJournal = nullptr;

void OnJumpHandler(const void*, const GameEventArgs& args) {
    freeJournal->push_back("free " + args.ArgsToString());
}

void OnOtherHandler(const void*, const GameEventArgs&) {
    freeJournal->push_back("other");
}

struct Listener {
    std::vector<std::string> calls;
    void OnEvent(const void* sender, const GameEventArgs& args) {
        // The prefix tells a null sender from a real one, and the argument text follows directly:
        // a null sender with the argument 1 gives "none Arg 0: 1".
        calls.push_back((sender == nullptr ? "none " : "sender ") + args.ArgsToString());
    }
    void OnOther(const void*, const GameEventArgs&) { calls.emplace_back("other"); }
    // Const, noexcept and returning a value, so binding it covers a const receiver, a result the
    // caller drops, and qualifiers that must not show in the description.
    bool Check(const void*, const GameEventArgs&) const noexcept { return true; }
};

struct BaseListener {
    int baseCalls = 0;
    void OnBase(const void*, const GameEventArgs&) { ++baseCalls; }
};

// The member keeps this base from being empty. An empty base may take up no room, which would let
// BaseListener start at the same address as the whole object and hide a missing pointer
// adjustment.
struct SecondBase {
    int padding = 0;
};

// The base method's receiver sits at an offset inside the derived object.
struct DerivedListener : SecondBase, BaseListener {};

// Being a template, its type name carries an argument list, so the description must pick out the
// method name behind TemplateListener<int>.
template <typename T>
struct TemplateListener {
    void Handle(const void*, const GameEventArgs&) {}
};

TEST(NotifyEventTest, EqualityIsTheSameReceiverAndTheSameMethod) {
    Listener first;
    Listener second;
    auto lambda = [](const void*, const GameEventArgs&) {};
    auto otherLambda = [](const void*, const GameEventArgs&) {};
    // Same type and same code as the original but a separate object, which is enough to make its
    // handler unequal: the callable's identity counts, not its type.
    auto lambdaCopy = lambda;

    struct Case {
        const char* name;
        NotifyEvent left;
        NotifyEvent right;
        bool equal;
    };
    const Case cases[] = {
        {"fresh handler for the same pair", NotifyEvent::Bind<&Listener::OnEvent>(first),
         NotifyEvent::Bind<&Listener::OnEvent>(first), true},
        {"another receiver", NotifyEvent::Bind<&Listener::OnEvent>(first),
         NotifyEvent::Bind<&Listener::OnEvent>(second), false},
        {"another method", NotifyEvent::Bind<&Listener::OnEvent>(first),
         NotifyEvent::Bind<&Listener::OnOther>(first), false},
        {"same free function", NotifyEvent::Bind<&OnJumpHandler>(),
         NotifyEvent::Bind<&OnJumpHandler>(), true},
        {"another free function", NotifyEvent::Bind<&OnJumpHandler>(),
         NotifyEvent::Bind<&OnOtherHandler>(), false},
        {"same callable object", NotifyEvent::BindCallable(lambda),
         NotifyEvent::BindCallable(lambda), true},
        {"copy of a callable", NotifyEvent::BindCallable(lambda),
         NotifyEvent::BindCallable(lambdaCopy), false},
        {"another callable", NotifyEvent::BindCallable(lambda),
         NotifyEvent::BindCallable(otherLambda), false},
        {"empty handlers", NotifyEvent(), NotifyEvent(), true},
        {"empty and bound", NotifyEvent(), NotifyEvent::Bind<&OnJumpHandler>(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared in both orders, so that equality is also shown to be symmetric, notably between
        // an empty and a bound handler.
        EXPECT_EQ(c.left == c.right, c.equal);
        EXPECT_EQ(c.right == c.left, c.equal);
    }
}

TEST(NotifyEventTest, CallingAHandlerCallsItsMethodOnItsReceiver) {
    Listener listener;
    const NotifyEvent handler = NotifyEvent::Bind<&Listener::OnEvent>(listener);
    // Only the address is used. The value 0 has no bearing on the listener's null check, which
    // looks at the pointer.
    const int sender = 0;
    handler(nullptr, GameEventArgs{1});
    handler(&sender, GameEventArgs{});
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"none Arg 0: 1", "sender "}));
}

TEST(NotifyEventTest, EveryKindOfBindingReachesItsTarget) {
    std::vector<std::string> journal;
    freeJournal = &journal;
    DerivedListener derived;
    const Listener constListener;
    int lambdaCalls = 0;
    auto lambda = [&](const void*, const GameEventArgs&) { ++lambdaCalls; };

    // The empty braces make empty arguments. Each handler here is a temporary, called once and
    // dropped, so the counts below must come out as exactly one.
    NotifyEvent::Bind<&BaseListener::OnBase>(derived)(nullptr, {});
    NotifyEvent::Bind<&Listener::Check>(constListener)(nullptr, {});
    NotifyEvent::Bind<&OnJumpHandler>()(nullptr, {7});
    NotifyEvent::BindCallable(lambda)(nullptr, {});
    // Calling an empty handler is allowed and does nothing, so code that notifies need not test
    // for it first.
    NotifyEvent()(nullptr, {});

    EXPECT_EQ(derived.baseCalls, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"free Arg 0: 7"}));
    EXPECT_EQ(lambdaCalls, 1);
    // The base part of the receiver is the identity, seen from either side.
    EXPECT_EQ(NotifyEvent::Bind<&BaseListener::OnBase>(derived),
              NotifyEvent::Bind<&BaseListener::OnBase>(static_cast<BaseListener&>(derived)));
    // The journal is a local of this test, so the pointer is cleared before it would dangle.
    freeJournal = nullptr;
}

TEST(NotifyEventTest, DescriptionIsTheMethodSignatureWithoutQualifiers) {
    Listener listener;
    TemplateListener<int> templated;
    auto lambda = [](const void*, const GameEventArgs&) {};
    struct Case {
        const char* name;
        NotifyEvent handler;
        std::string_view description;
    };
    // Expected texts hold the result type, the bare method name and the parameter types, without
    // class, namespace, const or noexcept. A lambda is described by its call operator.
    const Case cases[] = {
        {"member", NotifyEvent::Bind<&Listener::OnEvent>(listener),
         "void OnEvent(const void*, const GameEventArgs&)"},
        {"const member with a result", NotifyEvent::Bind<&Listener::Check>(listener),
         "bool Check(const void*, const GameEventArgs&)"},
        {"member of a class template", NotifyEvent::Bind<&TemplateListener<int>::Handle>(templated),
         "void Handle(const void*, const GameEventArgs&)"},
        {"free function", NotifyEvent::Bind<&OnJumpHandler>(),
         "void OnJumpHandler(const void*, const GameEventArgs&)"},
        {"lambda", NotifyEvent::BindCallable(lambda),
         "void operator()(const void*, const GameEventArgs&)"},
        {"empty", NotifyEvent(), "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.handler.Description(), c.description);
    }
}

}  // namespace
}  // namespace Kestrow::Framework::Events
