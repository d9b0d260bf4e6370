/*
 * Reads a result cell as text or as an integer. Int goes through Text, so for both a column out of
 * range throws std::out_of_range and a NULL throws SqlError.
 */
#include "service/Sql.h"

#include "service/ParseInt.h"

namespace service {

const std::string& SqlRow::Text(size_t column) const {
    const auto& cell = cells.at(column);
    if (!cell) throw SqlError("column " + std::to_string(column) + " is NULL");
    return *cell;
}

int64_t SqlRow::Int(size_t column) const {
    const std::string& text = Text(column);
    const auto value = ParseInt(text);
    if (!value) throw SqlError("column " + std::to_string(column) + " is not a number: " + text);
    return *value;
}

}  // namespace service
