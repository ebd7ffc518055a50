#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Resources.h"

namespace cb {

// One cell of a data table, typed by what its cleaned text looks like.
struct CsvValue {
    enum class Kind { Int, Float, Text };
    Kind kind = Kind::Text;
    // Int: the value. Float: the value truncated toward zero when that fits an
    // int, else 0. Text: 0.
    int i = 0;
    // Int and Float: the value. Text: 0.
    float f = 0.0f;
    // The cleaned cell text, whatever the kind.
    std::string text;

    const std::string& Text() const { return text; }
    // The cell text read as a 32-bit integer, or `def` when it is not one.
    int AsInt(int def = 0) const;
    // The cell text read as a number (integer or decimal), or `def`.
    float AsFloat(float def = 0.0f) const;
};

// One table line: column name -> cell.
using CsvRow = std::map<std::string, CsvValue>;

// How a table's lines were laid out: the header's column count and, row by
// row, how many fields each line had.
struct CsvShape {
    std::size_t columns = 0;
    std::vector<std::size_t> fields;
};

// Reads the game's comma-separated data tables.
//
// Line 0 names the columns. Later lines are rows, except comment lines (first
// non-blank characters "//") and lines whose first field is empty. A comma
// separates fields only outside double quotes. Cells lose their surrounding
// quotes and every backslash; "</ br>" becomes a line break and "</ comma>" a
// comma.
class CSVReader {
public:
    static std::vector<CsvRow> Parse(const std::string& text, CsvShape* shape = nullptr);
    // Parses the resource `file` (a name without extension, as "City_Data");
    // a missing resource reads as an empty table.
    static std::vector<CsvRow> Read(const Resources& res, const std::string& file);
    static bool FileExist(const Resources& res, const std::string& file);
};

}  // namespace cb
