/*
 * Linear lookups over the product configuration and the products list, and the price text, which
 * is printed when a price is built or its value changes. Comparisons are exact and the first match
 * wins.
 */
#include "framework/BillingLib/Billing.h"

#include <algorithm>

namespace BillingLib::Store
{

std::optional<std::string> Configuration::FindName(std::string_view identifier) const
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& entry) { return entry.identifier == identifier; });
    if (found == entries.end())
        return std::nullopt;
    return found->name;
}

std::optional<std::string> Configuration::FindIdentifier(std::string_view name) const
{
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.name == name; });
    if (found == entries.end())
        return std::nullopt;
    return found->identifier;
}

Price::Price(std::string currency_, Formatter formatter_, double value_)
    : formatter(std::move(formatter_)), currency(std::move(currency_)), value(value_)
{
    // Reads the members, because the parameters have already been moved from.
    if (formatter)
        text = formatter(value, currency);
}

void Price::SetValue(double value_)
{
    // Without a formatter the old text stays while the value still changes.
    if (formatter)
        text = formatter(value_, currency);
    value = value_;
}

const Product* IProductsList::Find(std::string_view key) const
{
    const int count = GetCount();
    for (int index = 0; index < count; ++index)
    {
        const Product& product = Get(index);
        // Both fields are tested product by product, so an earlier product's identifier wins over
        // a later product's name.
        if (product.name == key || product.identifier == key)
            return &product;
    }
    return nullptr;
}

} // namespace BillingLib::Store
