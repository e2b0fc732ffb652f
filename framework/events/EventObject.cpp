/*
 * Describes the carried object through its type record; an empty reference gives an empty name but
 * the text "none".
 */
#include "framework/events/EventObject.h"

namespace Kestrow::Framework::Events {

std::string_view EventObject::TypeName() const {
    return type != nullptr ? type->name : "";
}

void EventObject::AppendText(std::string& out) const {
    if (type == nullptr) {
        out += "none";
        return;
    }
    type->appendText(object.get(), out);
}

}  // namespace Kestrow::Framework::Events
