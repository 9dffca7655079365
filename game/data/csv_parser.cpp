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
  if (static_cast<long long>(_currentLine.size()) < MaxColumnsToRead) {
    _currentLine.push_back(std::move(_currentValue));
  }
  _currentValue.clear();
}

void CsvParser::ParserContext::AddLine() {
  _lines.push_back(std::move(_currentLine));
  _currentLine.clear();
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
    for (const char ch : line) {
      switch (ch) {
        case QuoteCharacter:
          state = state->Quote(context);
          break;
        case CommaCharacter:
          state = state->Comma(context);
          break;
        default:
          state = state->AnyChar(ch, context);
          break;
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

CsvRows CsvParser2::Parse(std::string_view input) { return CsvParser::Parse(input); }

}  // namespace game
