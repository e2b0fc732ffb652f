#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Compile-time text forms of types and methods, taken from the compiler's own pretty
// function names, for log lines that name a handler or an argument's type. Nothing here
// runs at run time: every text is a constant in the binary.
namespace Kestrow::Framework::Events::Detail {

// A text of at most N characters built at compile time.
template <std::size_t N>
struct FixedText {
    std::array<char, N> chars{};
    std::size_t size = 0;

    constexpr void Push(char c) {
        if (size < N) {
            chars[size++] = c;
        }
    }
    constexpr void Pop() {
        if (size > 0) {
            --size;
        }
    }
    constexpr char Back() const { return size > 0 ? chars[size - 1] : '\0'; }
    constexpr std::string_view View() const { return {chars.data(), size}; }
};

template <typename T>
consteval std::string_view PrettyTypeName() {
    return __PRETTY_FUNCTION__;
}

template <auto Value>
consteval std::string_view PrettyValueName() {
    return __PRETTY_FUNCTION__;
}

constexpr bool IsOpener(char c) {
    return c == '(' || c == '<' || c == '[' || c == '{';
}
constexpr bool IsCloser(char c) {
    return c == ')' || c == '>' || c == ']' || c == '}';
}
constexpr bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The first template argument in a pretty function name: "X" from
// "... [with T = X; std::string_view = ...]" (GCC) or "... [T = X]" (Clang).
consteval std::string_view FirstTemplateArgument(std::string_view pretty) {
    const std::size_t equals = pretty.find(" = ");
    if (equals == std::string_view::npos) {
        return pretty;
    }
    const std::size_t start = equals + 3;
    int depth = 0;
    std::size_t end = start;
    for (; end < pretty.size(); ++end) {
        const char c = pretty[end];
        if (IsOpener(c)) {
            ++depth;
        } else if (IsCloser(c)) {
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (c == ';' && depth == 0) {
            break;
        }
    }
    return pretty.substr(start, end - start);
}

// Drops the segment a "::" qualifies: an identifier, with any bracketed part just before
// the "::" ("Outer<int>::", "TestBody()::", "{anonymous}::").
template <std::size_t N>
constexpr void DropQualifier(FixedText<N>& out) {
    if (IsCloser(out.Back())) {
        int depth = 0;
        while (out.size > 0) {
            const char c = out.Back();
            out.Pop();
            if (IsCloser(c)) {
                ++depth;
            } else if (IsOpener(c) && --depth == 0) {
                break;
            }
        }
    }
    while (out.size > 0 && IsIdentifierChar(out.Back())) {
        out.Pop();
    }
}

// Appends `text` without namespace and class qualifiers:
// "const Kestrow::Framework::Events::GameEventArgs&" becomes "const GameEventArgs&".
template <std::size_t N>
constexpr void AppendUnqualified(FixedText<N>& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            DropQualifier(out);
            ++i;
        } else {
            out.Push(text[i]);
        }
    }
}

// The unqualified name of a function or member function pointer template argument:
// "OnEvent" from "&Kestrow::Pelloran::Receiver::OnEvent".
consteval std::string_view MethodName(std::string_view argument) {
    while (!argument.empty() && (argument.front() == '&' || argument.front() == '(')) {
        argument.remove_prefix(1);
    }
    while (!argument.empty() && argument.back() == ')') {
        argument.remove_suffix(1);
    }
    int depth = 0;
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i + 1 < argument.size(); ++i) {
        const char c = argument[i];
        if (IsOpener(c)) {
            ++depth;
        } else if (IsCloser(c)) {
            --depth;
        } else if (depth == 0 && c == ':' && argument[i + 1] == ':') {
            nameStart = i + 2;
        }
    }
    return argument.substr(nameStart);
}

// "void OnEvent(const void*, const GameEventArgs&)" from the function type's text
// "void(const void*, const Ns::GameEventArgs&)" and the name "OnEvent".
template <std::size_t N>
consteval FixedText<N> ComposeSignature(std::string_view functionType, std::string_view name) {
    FixedText<N> out;
    const std::size_t paren = functionType.find('(');
    std::string_view returnType = functionType.substr(0, paren);
    while (!returnType.empty() && returnType.back() == ' ') {
        returnType.remove_suffix(1);
    }
    AppendUnqualified(out, returnType);
    out.Push(' ');
    for (const char c : name) {
        out.Push(c);
    }
    if (paren != std::string_view::npos) {
        AppendUnqualified(out, functionType.substr(paren));
    }
    return out;
}

// The unqualified text of a type: "Reward" for Kestrow::Framework::Rewards::Reward.
template <typename T>
struct TypeText {
    static constexpr std::string_view qualified = FirstTemplateArgument(PrettyTypeName<T>());
    static constexpr FixedText<qualified.size()> text = [] {
        FixedText<qualified.size()> out;
        AppendUnqualified(out, qualified);
        return out;
    }();
    static constexpr std::string_view value = text.View();
};

// The text form of a method's signature (return type, name, parameter types), given the
// method's plain function type and its pointer as a template argument.
template <typename FunctionType, auto Method>
struct SignatureOf {
    static constexpr std::string_view function =
        FirstTemplateArgument(PrettyTypeName<FunctionType>());
    static constexpr std::string_view name =
        MethodName(FirstTemplateArgument(PrettyValueName<Method>()));
    static constexpr FixedText<function.size() + name.size() + 1> text =
        ComposeSignature<function.size() + name.size() + 1>(function, name);
    static constexpr std::string_view value = text.View();
};

// As SignatureOf, for a call operator: the name is always "operator()".
template <typename FunctionType>
struct CallOperatorSignature {
    static constexpr std::string_view function =
        FirstTemplateArgument(PrettyTypeName<FunctionType>());
    static constexpr std::string_view name = "operator()";
    static constexpr FixedText<function.size() + name.size() + 1> text =
        ComposeSignature<function.size() + name.size() + 1>(function, name);
    static constexpr std::string_view value = text.View();
};

// The plain function type R(Args...) of a function or member function pointer type.
template <typename T>
struct FunctionTypeOf;
template <typename R, typename... A>
struct FunctionTypeOf<R (*)(A...)> {
    using type = R(A...);
};
template <typename R, typename... A>
struct FunctionTypeOf<R (*)(A...) noexcept> {
    using type = R(A...);
};
template <typename R, typename C, typename... A>
struct FunctionTypeOf<R (C::*)(A...)> {
    using type = R(A...);
    using receiver = C;
};
template <typename R, typename C, typename... A>
struct FunctionTypeOf<R (C::*)(A...) noexcept> {
    using type = R(A...);
    using receiver = C;
};
template <typename R, typename C, typename... A>
struct FunctionTypeOf<R (C::*)(A...) const> {
    using type = R(A...);
    using receiver = const C;
};
template <typename R, typename C, typename... A>
struct FunctionTypeOf<R (C::*)(A...) const noexcept> {
    using type = R(A...);
    using receiver = const C;
};

}  // namespace Kestrow::Framework::Events::Detail
