/*
 * Reads numbers, flags, texts and vectors from the nodes of a script's abstract tree and passes
 * nested nodes on to the translators that handle them. A property value goes through a check of
 * the count and form of its values, and then through a reader, which for numbers ends in one of
 * the parse functions on the atom's text. Object nodes go to the translator that
 * PUTranslateManager returns, whose translate() may come back here for deeper nodes. The
 * property-level value functions leave the caller's variable as it was when they refuse a value.
 */
#include "extensions/particle3d/PUScriptTranslator.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

#include "extensions/particle3d/PUTranslateManager.h"

namespace kiln
{

namespace
{

// The six blanks of the C locale, tested directly, so the result does not depend on the current
// locale.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return text.substr(i);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal digits to an unsigned value, saturating; false without a digit.
bool readDigits(std::string_view text, unsigned long long limit, unsigned long long& value)
{
    if (text.empty() || !isDigit(text[0]))
        return false;
    value = 0;
    for (std::size_t i = 0; i < text.size() && isDigit(text[i]); ++i)
    {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Tests before multiplying, so nothing can wrap. With limit 4294967295 and value
        // 429496729, the digit 5 still fits because (limit - 5) / 10 is 429496729, while 6 gives
        // 429496728 and saturates. Once at the limit the value stays there for all further digits.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return true;
}

// Whether the exponent of a number that overflowed or underflowed is negative (so the value is tiny).
bool hasNegativeExponent(std::string_view number)
{
    // "1e-999" gives true and "1e999" false; an exponent with '+' or no sign counts as positive.
    const std::size_t e = number.find_first_of("eE");
    return e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
}

// The kind tag is tested before the static cast, so null and nodes of another kind come out as
// null and the readers can refuse them with one test.
const PUAtomAbstractNode* asAtom(const PUAbstractNode* node)
{
    return node != nullptr && node->type == PUAbstractNodeKind::Atom
               ? static_cast<const PUAtomAbstractNode*>(node)
               : nullptr;
}

// Runs the real reader into a throwaway value, so the check and the later read cannot disagree on
// what a number is.
bool isFloatAtom(const PUAbstractNode* node)
{
    float ignored = 0.0f;
    return PUScriptTranslator::readFloat(node, ignored);
}

void setComponent(Vec2& v, std::size_t index, float value)
{
    (index == 0 ? v.x : v.y) = value;
}

void setComponent(Vec3& v, std::size_t index, float value)
{
    (index == 0 ? v.x : index == 1 ? v.y : v.z) = value;
}

void setComponent(Vec4& v, std::size_t index, float value)
{
    (index == 0 ? v.x : index == 1 ? v.y : index == 2 ? v.z : v.w) = value;
}

// Scripts write quaternions w first.
void setComponent(Quaternion& q, std::size_t index, float value)
{
    (index == 0 ? q.w : index == 1 ? q.x : index == 2 ? q.y : q.z) = value;
}

template <typename Vector>
bool readComponents(PUScriptTranslator::ValueIterator first, PUScriptTranslator::ValueIterator end,
                    Vector& result, std::size_t maximum, std::size_t wanted)
{
    std::size_t count = 0;
    for (auto it = first; it != end && count < maximum && count < wanted; ++it, ++count)
    {
        float value = 0.0f;
        if (!PUScriptTranslator::readFloat(it->get(), value))
            return false;
        setComponent(result, count, value);
    }
    // Success needs all wanted components or the allowed maximum. With wanted 3 and maximum 2, two
    // numbers succeed and leave z untouched; with maximum 3, two numbers fail although x and y are
    // already written.
    return count >= wanted || count == maximum;
}

} // namespace

void PUScriptTranslator::translate(PUScriptCompiler*, PUAbstractNode*) {}

bool PUScriptTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode*)
{
    return false;
}

bool PUScriptTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*)
{
    return false;
}

// Children are visited in their stored order, and typeTranslator is used unchecked, so it must not
// be null. Children that are neither objects nor properties are passed over.
void PUScriptTranslator::delegateChildren(PUScriptCompiler* compiler, const PUObjectAbstractNode* object,
                                          PUScriptTranslator* typeTranslator)
{
    for (const auto& child : object->children)
    {
        if (child->type == PUAbstractNodeKind::Object)
        {
            if (!typeTranslator->translateChildObject(compiler, child.get()))
                processObjectNode(compiler, child.get());
        }
        else if (child->type == PUAbstractNodeKind::Property)
        {
            if (!typeTranslator->translateChildProperty(compiler, child.get()))
                reportUnexpectedProperty(compiler, child.get());
        }
    }
}

// Recursion into the tree runs through translate(), which may hand its own nested objects back
// here. An object without a translator is dropped with everything below it.
void PUScriptTranslator::processObjectNode(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    if (asObject(node) == nullptr)
        return;
    if (PUScriptTranslator* translator = PUTranslateManager::getInstance()->getTranslator(node))
        translator->translate(compiler, node);
}

bool PUScriptTranslator::parseFloat(std::string_view text, float& result)
{
    std::string_view number = skipBlanks(text);
    bool negative = false;
    if (!number.empty() && (number[0] == '+' || number[0] == '-'))
    {
        negative = number[0] == '-';
        number.remove_prefix(1);
        // std::from_chars takes a '-' itself but no '+', so the first sign is removed by hand; a
        // second one must be refused or "+-5" would read as -5.
        if (!number.empty() && (number[0] == '+' || number[0] == '-'))
            return false;
    }
    double value = 0.0;
    // Stops at the first character that does not belong to the number, so "1.5abc" gives 1.5. On a
    // range error it leaves value alone but still sets end behind the number, which keeps trailing
    // text out of the exponent test.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::invalid_argument)
        return false;
    if (error == std::errc::result_out_of_range)
        value = hasNegativeExponent(number.substr(0, static_cast<std::size_t>(end - number.data())))
                    ? 0.0
                    : std::numeric_limits<double>::infinity();
    // fmax and fmin would replace a NaN by a bound, so it is turned to 0 first.
    if (std::isnan(value))
        value = 0.0;
    // Converting a double beyond float's range is undefined behaviour, so the bound comes before
    // the cast: "1e39" and "inf" both become FLT_MAX, or -FLT_MAX with a minus sign.
    value = std::fmin(std::fmax(value, -static_cast<double>(FLT_MAX)), static_cast<double>(FLT_MAX));
    result = static_cast<float>(negative ? -value : value);
    return true;
}

bool PUScriptTranslator::parseUInt(std::string_view text, unsigned int& result)
{
    std::string_view number = skipBlanks(text);
    // A '-' is left in place, and readDigits then refuses the text because it does not begin with
    // a digit.
    if (!number.empty() && number[0] == '+')
        number.remove_prefix(1);
    unsigned long long value = 0;
    if (!readDigits(number, std::numeric_limits<unsigned int>::max(), value))
        return false;
    result = static_cast<unsigned int>(value);
    return true;
}

bool PUScriptTranslator::parseInt(std::string_view text, int& result)
{
    std::string_view number = skipBlanks(text);
    bool negative = false;
    if (!number.empty() && (number[0] == '+' || number[0] == '-'))
    {
        negative = number[0] == '-';
        number.remove_prefix(1);
    }
    // The negative range reaches one further: with a 32-bit int "-2147483648" is exact, while
    // "2147483648" saturates to 2147483647.
    const unsigned long long limit =
        negative ? 1ull + static_cast<unsigned long long>(std::numeric_limits<int>::max())
                 : static_cast<unsigned long long>(std::numeric_limits<int>::max());
    unsigned long long value = 0;
    if (!readDigits(number, limit, value))
        return false;
    // Negated as long long because the magnitude of the smallest int does not fit in an int.
    result = negative ? static_cast<int>(-static_cast<long long>(value)) : static_cast<int>(value);
    return true;
}

bool PUScriptTranslator::checkProperty(PUScriptCompiler*, const PUPropertyAbstractNode* property,
                                       std::string_view, PUValueType type)
{
    // The compiler and keyword parameters are ignored, which is why the value functions can pass
    // null and an empty keyword.
    if (property == nullptr || property->values.empty())
        return false;
    const auto& values = property->values;
    const std::size_t count = values.size();
    const auto allFloats = [&]
    {
        for (const auto& value : values)
            if (!isFloatAtom(value.get()))
                return false;
        return true;
    };
    switch (type)
    {
    case PUValueType::Real:
        return count == 1 && isFloatAtom(values[0].get());
    case PUValueType::Bool:
        return count == 1 && asAtom(values[0].get()) != nullptr;
    case PUValueType::UInt:
    {
        unsigned int ignored = 0;
        return count == 1 && readUInt(values[0].get(), ignored);
    }
    case PUValueType::Int:
    {
        int ignored = 0;
        return count == 1 && readInt(values[0].get(), ignored);
    }
    case PUValueType::String:
        return count == 1;
    case PUValueType::Vec2:
        return count == 2 && allFloats();
    case PUValueType::Vec3:
        return count == 3 && allFloats();
    case PUValueType::Vec4:
    case PUValueType::Quaternion:
        return count == 4 && allFloats();
    case PUValueType::Colour:
        return count == 3 || count == 4;
    }
    return false;
}

bool PUScriptTranslator::hasValues(const PUPropertyAbstractNode* property)
{
    return property != nullptr && !property->values.empty();
}

bool PUScriptTranslator::hasAtMostValues(const PUPropertyAbstractNode* property, std::size_t count)
{
    return property != nullptr && property->values.size() <= count;
}

bool PUScriptTranslator::hasValueCountBetween(const PUPropertyAbstractNode* property, std::size_t minimum,
                                              std::size_t maximum)
{
    return property != nullptr && property->values.size() >= minimum && property->values.size() <= maximum;
}

bool PUScriptTranslator::readFloat(const PUAbstractNode* node, float& result)
{
    const PUAtomAbstractNode* atom = asAtom(node);
    return atom != nullptr && parseFloat(atom->value, result);
}

bool PUScriptTranslator::readUInt(const PUAbstractNode* node, unsigned int& result)
{
    const PUAtomAbstractNode* atom = asAtom(node);
    return atom != nullptr && parseUInt(atom->value, result);
}

bool PUScriptTranslator::readInt(const PUAbstractNode* node, int& result)
{
    const PUAtomAbstractNode* atom = asAtom(node);
    return atom != nullptr && parseInt(atom->value, result);
}

bool PUScriptTranslator::readBool(const PUAbstractNode* node, bool& result)
{
    const PUAtomAbstractNode* atom = asAtom(node);
    if (atom == nullptr)
        return false;
    // Case-sensitive: "True", "1" and "on" are read successfully, as false.
    result = atom->value == "true";
    return true;
}

bool PUScriptTranslator::readString(const PUAbstractNode* node, std::string& result)
{
    const PUAtomAbstractNode* atom = asAtom(node);
    if (atom == nullptr)
        return false;
    result = atom->value;
    return true;
}

bool PUScriptTranslator::readVec2(ValueIterator first, ValueIterator end, Vec2& result, std::size_t maximum)
{
    return readComponents(first, end, result, maximum, 2);
}

bool PUScriptTranslator::readVec3(ValueIterator first, ValueIterator end, Vec3& result, std::size_t maximum)
{
    return readComponents(first, end, result, maximum, 3);
}

bool PUScriptTranslator::readVec4(ValueIterator first, ValueIterator end, Vec4& result, std::size_t maximum)
{
    return readComponents(first, end, result, maximum, 4);
}

bool PUScriptTranslator::readQuaternion(ValueIterator first, ValueIterator end, Quaternion& result,
                                        std::size_t maximum)
{
    return readComponents(first, end, result, maximum, 4);
}

bool PUScriptTranslator::realValue(const PUPropertyAbstractNode* property, float& result)
{
    // && stops at a failed check, so values[0] is reached only when there is a value.
    return checkProperty(nullptr, property, {}, PUValueType::Real) &&
           readFloat(property->values[0].get(), result);
}

bool PUScriptTranslator::uintValue(const PUPropertyAbstractNode* property, unsigned int& result)
{
    return checkProperty(nullptr, property, {}, PUValueType::UInt) &&
           readUInt(property->values[0].get(), result);
}

bool PUScriptTranslator::intValue(const PUPropertyAbstractNode* property, int& result)
{
    return checkProperty(nullptr, property, {}, PUValueType::Int) &&
           readInt(property->values[0].get(), result);
}

bool PUScriptTranslator::boolValue(const PUPropertyAbstractNode* property, bool& result)
{
    return checkProperty(nullptr, property, {}, PUValueType::Bool) &&
           readBool(property->values[0].get(), result);
}

bool PUScriptTranslator::stringValue(const PUPropertyAbstractNode* property, std::string& result)
{
    return checkProperty(nullptr, property, {}, PUValueType::String) &&
           readString(property->values[0].get(), result);
}

bool PUScriptTranslator::wordValue(const PUPropertyAbstractNode* property, std::string& result)
{
    // Together the two tests mean exactly one value, and readString then refuses it if it is no
    // atom.
    return hasValues(property) && hasAtMostValues(property, 1) &&
           readString(property->values[0].get(), result);
}

bool PUScriptTranslator::vec2Value(const PUPropertyAbstractNode* property, Vec2& result)
{
    // The readers write component by component, so they work on a copy and the caller's vector
    // changes only after complete success.
    Vec2 value = result;
    if (!checkProperty(nullptr, property, {}, PUValueType::Vec2) ||
        !readVec2(property->values.begin(), property->values.end(), value, 2))
        return false;
    result = value;
    return true;
}

bool PUScriptTranslator::vec3Value(const PUPropertyAbstractNode* property, Vec3& result)
{
    Vec3 value = result;
    if (!checkProperty(nullptr, property, {}, PUValueType::Vec3) ||
        !readVec3(property->values.begin(), property->values.end(), value, 3))
        return false;
    result = value;
    return true;
}

bool PUScriptTranslator::vec4Value(const PUPropertyAbstractNode* property, Vec4& result)
{
    Vec4 value = result;
    if (!checkProperty(nullptr, property, {}, PUValueType::Vec4) ||
        !readVec4(property->values.begin(), property->values.end(), value, 4))
        return false;
    result = value;
    return true;
}

bool PUScriptTranslator::colourValue(const PUPropertyAbstractNode* property, Vec4& result)
{
    // Three values pass the check but are not four components: the reader refuses them.
    Vec4 value = result;
    // The check counts values only, so "1 0 0 x" gets past it and fails in readVec4 after three
    // writes to the copy.
    if (!checkProperty(nullptr, property, {}, PUValueType::Colour) ||
        !readVec4(property->values.begin(), property->values.end(), value, 4))
        return false;
    result = value;
    return true;
}

bool PUScriptTranslator::quaternionValue(const PUPropertyAbstractNode* property, Quaternion& result)
{
    Quaternion value = result;
    if (!checkProperty(nullptr, property, {}, PUValueType::Quaternion) ||
        !readQuaternion(property->values.begin(), property->values.end(), value, 4))
        return false;
    result = value;
    return true;
}

} // namespace kiln
