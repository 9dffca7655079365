// The CSV dialect of the game's data tables, read by a five-state machine.
//
// Per line (lines as LineReader splits them), a double quote calls Quote, a comma Comma, any other
// character AnyChar; after each line's last character, EndOfLine. Transitions (action; next
// state), with append = AddChar, value = AddValue, row = AddLine:
//
//   state        other char c       comma              double quote       end of line
//   LineStart    append c; Value    value; ValueStart  -; QuotedValue     row; LineStart
//   ValueStart   append c; Value    value; ValueStart  -; QuotedValue     value, row; LineStart
//   Value        append c; Value    value; ValueStart  append "; Value    value, row; LineStart
//   QuotedValue  append c; QuotedV  append ,; QuotedV  -; Quote           append CR LF; QuotedV
//   Quote        append c; QuotedV  value; ValueStart  append "; QuotedV  value, row; LineStart
//
// So an empty line is a row without cells, a quoted value may hold commas, doubled quotes and line
// breaks (always CR LF inside the value, whatever the file used), and a quote inside an unquoted
// value is literal. Cells are never trimmed. At the end, a pending value and a pending row with
// cells are flushed, so an unterminated quoted value becomes the last cell. Parsing never fails.
//
// CsvParser2 adds a column limit (surplus cells of a row are dropped) and trimming of trailing
// rows that are empty or hold only empty cells. The static Parse(text) of both classes uses a
// plain CsvParser: no column limit, no trimming.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/line_reader.h"

namespace game {

using CsvRow = std::vector<std::string>;
using CsvRows = std::vector<CsvRow>;

class CsvParser {
 public:
  static constexpr char CommaCharacter = ',';
  static constexpr char QuoteCharacter = '"';

  // All data of one parse.
  class ParserContext {
   public:
    // `maxColumnsToRead`: cells beyond this many in one row are dropped.
    explicit ParserContext(int maxColumnsToRead);

    int MaxColumnsToRead;

    void AddChar(char ch) { _currentValue.push_back(ch); }
    // The same as AddChar for each character of `text`, in order.
    void AddChars(std::string_view text) { _currentValue.append(text); }
    // Appends the pending value as a cell (while the row has room) and empties it.
    void AddValue();
    // Appends the pending row, also when it has no cells, and empties it.
    void AddLine();
    // Flushes a pending value and a pending row with cells, then hands over the rows.
    CsvRows GetAllLines();

   private:
    std::string _currentValue;
    CsvRow _currentLine;
    CsvRows _lines;
  };

  // A state of the machine. States hold no data; one shared instance of each exists.
  class ParserState {
   public:
    virtual ~ParserState() = default;
    virtual const ParserState* AnyChar(char ch, ParserContext& context) const = 0;
    virtual const ParserState* Comma(ParserContext& context) const = 0;
    virtual const ParserState* Quote(ParserContext& context) const = 0;
    virtual const ParserState* EndOfLine(ParserContext& context) const = 0;

    static const ParserState* const LineStartState;
    static const ParserState* const ValueStartState;
    static const ParserState* const ValueState;
    static const ParserState* const QuotedValueState;
    static const ParserState* const QuoteState;
  };

  // Every row the reader yields.
  CsvRows Parse(LineReader& reader) const;
  // `input` parsed by a new plain CsvParser.
  static CsvRows Parse(std::string_view input);

 protected:
  // Runs the machine over every line of `reader` into `context`.
  static void Run(LineReader& reader, ParserContext& context);
};

class CsvParser2 {
 public:
  static constexpr char CommaCharacter = CsvParser::CommaCharacter;
  static constexpr char QuoteCharacter = CsvParser::QuoteCharacter;
  using ParserContext = CsvParser::ParserContext;
  using ParserState = CsvParser::ParserState;

  // Rows after the last row with a non-empty cell are removed (all rows when there is none).
  bool TrimTrailingEmptyLines = false;
  // Cells per row; 0 keeps the context's own limit of 1000.
  int MaxColumnsToRead = 0;

  CsvRows Parse(LineReader& reader) const;
  // `input` parsed by a new plain CsvParser (no limit, no trimming).
  static CsvRows Parse(std::string_view input);

  static constexpr int DefaultMaxColumnsToRead = 1000;
};

}  // namespace game
