#pragma once

#include <string>

namespace Kestrow::Pelloran::Economy {

// One entry of a price list.
struct PriceObject {
    std::string id;
    int price = 0;
};

}  // namespace Kestrow::Pelloran::Economy
