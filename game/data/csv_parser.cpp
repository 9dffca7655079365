#include "game/data/csv_parser.h"

#include <climits>

namespace game {
namespace {

using State = CsvParser::ParserState;
using Context = CsvParser::ParserContext;

class LineStart : public State {
 public:
  const State* AnyChar(char ch, Context& context) const override {
    context.AddChar(ch);
    return ValueState;
  }
  const State* Comma(Context& context) const override {
    context.AddValue();
    return ValueStartState;
  }
  const State* Quote(Context&) const override { return QuotedValueState; }
  const State* EndOfLine(Context& context) const override {
    context.AddLine();
    return LineStartState;
  }
};

// After a comma: like the line start, but the line end closes the (empty) value first.
class ValueStart : public LineStart {
 public:
  const State* EndOfLine(Context& context) const override {
    context.AddValue();
    context.AddLine();
    return LineStartState;
  }
};

class Value : public State {
 public:
  const State* AnyChar(char ch, Context& context) const override {
    context.AddChar(ch);
    return ValueState;
  }
  const State* Comma(Context& context) const override {
    context.AddValue();
    return ValueStartState;
  }
  const State* Quote(Context& context) const override {
    context.AddChar(CsvParser::QuoteCharacter);
    return ValueState;
  }
  const State* EndOfLine(Context& context) const override {
    context.AddValue();
    context.AddLine();
    return LineStartState;
  }
};

class QuotedValue : public State {
 public:
  const State* AnyChar(char ch, Context& context) const override {
    context.AddChar(ch);
    return QuotedValueState;
  }
  const State* Comma(Context& context) const override {
    context.AddChar(CsvParser::CommaCharacter);
    return QuotedValueState;
  }
  const State* Quote(Context&) const override { return QuoteState; }
  const State* EndOfLine(Context& context) const override {
    context.AddChar('\r');
    context.AddChar('\n');
    return QuotedValueState;
  }
};

// Just after a quote inside a quoted value: a second quote is a literal one, a comma or the line
// end closes the value, anything else is appended and the value counts as quoted again.
class AfterQuote : public State {
 public:
  const State* AnyChar(char ch, Context& context) const override {
    context.AddChar(ch);
    return QuotedValueState;
  }
  const State* Comma(Context& context) const override {
    context.AddValue();
    return ValueStartState;
  }
  const State* Quote(Context& context) const override {
    context.AddChar(CsvParser::QuoteCharacter);
    return QuotedValueState;
  }
  const State* EndOfLine(Context& context) const override {
    context.AddValue();
    context.AddLine();
    return LineStartState;
  }
};

const LineStart kLineStart;
const ValueStart kValueStart;
const Value kValue;
const QuotedValue kQuotedValue;
const AfterQuote kQuote;

}  // namespace

const State* const CsvParser::ParserState::LineStartState = &kLineStart;
const State* const CsvParser::ParserState::ValueStartState = &kValueStart;
const State* const CsvParser::ParserState::ValueState = &kValue;
const State* const CsvParser::ParserState::QuotedValueState = &kQuotedValue;
const State* const CsvParser::ParserState::QuoteState = &kQuote;

CsvParser::ParserContext::ParserContext(int maxColumnsToRead)
    : MaxColumnsToRead(maxColumnsToRead) {}

void CsvParser::ParserContext::AddValue() {
  // A copy of exactly the value's size; the buffer keeps its capacity for the next value.
  if (static_cast<long long>(_currentLine.size()) < MaxColumnsToRead) {
    _currentLine.emplace_back(_currentValue);
  }
  _currentValue.clear();
}

void CsvParser::ParserContext::AddLine() {
  const size_t width = _currentLine.size();
  _lines.push_back(std::move(_currentLine));
  _currentLine = CsvRow();
  // Rows of a table tend to have the same width.
  _currentLine.reserve(width);
}

CsvRows CsvParser::ParserContext::GetAllLines() {
  if (!_currentValue.empty()) AddValue();
  if (!_currentLine.empty()) AddLine();
  return std::move(_lines);
}

void CsvParser::Run(LineReader& reader, ParserContext& context) {
  const ParserState* state = ParserState::LineStartState;
  std::string_view line;
  while (reader.ReadLine(line)) {
    for (size_t i = 0; i < line.size(); ++i) {
      const char ch = line[i];
      if (ch == QuoteCharacter) {
        state = state->Quote(context);
      } else if (ch == CommaCharacter) {
        state = state->Comma(context);
      } else {
        state = state->AnyChar(ch, context);
        // Value and QuotedValue append every ordinary character and stay where they are, so
        // the rest of a run of ordinary characters is taken at once: the same as calling
        // AnyChar for each, without a call per character.
        if (state == ParserState::ValueState || state == ParserState::QuotedValueState) {
          size_t end = i + 1;
          while (end < line.size() && line[end] != QuoteCharacter && line[end] != CommaCharacter) {
            ++end;
          }
          context.AddChars(line.substr(i + 1, end - i - 1));
          i = end - 1;
        }
      }
    }
    state = state->EndOfLine(context);
  }
}

CsvRows CsvParser::Parse(LineReader& reader) const {
  // The plain parser has no column limit.
  ParserContext context(INT_MAX);
  Run(reader, context);
  return context.GetAllLines();
}

CsvRows CsvParser::Parse(std::string_view input) {
  LineReader reader(input);
  return CsvParser().Parse(reader);
}

namespace {

bool IsEmptyRow(const CsvRow& row) {
  for (const std::string& cell : row) {
    if (!cell.empty()) return false;
  }
  return true;
}

// Gives CsvParser2 the machine of CsvParser with its own context.
class LimitedParser : public CsvParser {
 public:
  static CsvRows ParseWith(LineReader& reader, ParserContext& context) {
    Run(reader, context);
    return context.GetAllLines();
  }
};

}  // namespace

CsvRows CsvParser2::Parse(LineReader& reader) const {
  ParserContext context(DefaultMaxColumnsToRead);
  if (MaxColumnsToRead != 0) context.MaxColumnsToRead = MaxColumnsToRead;
  CsvRows rows = LimitedParser::ParseWith(reader, context);
  if (TrimTrailingEmptyLines) {
    size_t keep = rows.size();
    while (keep > 0 && IsEmptyRow(rows[keep - 1])) --keep;
    rows.resize(keep);
  }
  return rows;
}

CsvRows CsvParser2::Parse(std::string_view input) {
  return CsvParser::Parse(input);
}

}  // namespace game
