// worked_scripts_test.cpp - the worked scripts of docs/scripts.md, run as
// the document prints them: each snap or text dump shows what the table
// under the script says.
#include "run_fixture.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// One row of a worked script's table: the snap or text command, then the
// status it shows and, for tmouse, what one cell holds.
struct TableRow {
    std::string file;    // the command's file
    std::string status;  // the status's text
    std::string cell;    // tmouse: the cell's character (" " for "a blank")
};

struct WorkedScript {
    std::string           script;  // the fenced block, line for line
    std::vector<TableRow> rows;
};

// The text of a table cell's first code span; "" when it has none.
std::string CodeSpan(const std::string& cell)
{
    size_t open = cell.find('`');
    size_t close = open == std::string::npos ? open : cell.find('`', open + 1);
    return close == std::string::npos ? "" : cell.substr(open + 1, close - open - 1);
}

// The cells of a table line "| a | b | c |", trimmed.
std::vector<std::string> TableCells(const std::string& line)
{
    std::vector<std::string> cells;
    size_t                   at = 1;
    for (size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1) {
        std::string cell = line.substr(at, bar - at);
        size_t      first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
}

// The script under "### PROGRAM" of the section "## Two worked scripts" and
// the rows of its table; a fault of the document fails the test.
WorkedScript ReadWorkedScript(const std::string& program)
{
    WorkedScript  worked;
    std::ifstream doc(SCRIPTS_DOC);
    if (!doc) {
        ADD_FAILURE() << "expected to read " << SCRIPTS_DOC << ", got nothing";
        return worked;
    }
    enum { Before,
           InSection,
           UnderHeading,
           InBlock,
           AfterBlock } where = Before;
    for (std::string line; std::getline(doc, line);) {
        if (where == Before && line == "## Two worked scripts") where = InSection;
        else if (where == InSection && line == "### " + program) where = UnderHeading;
        else if (where == UnderHeading && line == "```") where = InBlock;
        else if (where == InBlock && line == "```") where = AfterBlock;
        else if (where == InBlock) worked.script += line + "\n";
        else if (where == AfterBlock && line.rfind("#", 0) == 0) break;
        else if (where == AfterBlock && line.rfind("| `", 0) == 0) {
            std::vector<std::string> cells = TableCells(line);
            std::string              command = cells.size() > 1 ? CodeSpan(cells[0]) : "";
            size_t                   blank = command.find(' ');
            TableRow                 row;
            row.file = blank == std::string::npos ? "" : command.substr(blank + 1);
            row.status = CodeSpan(cells.size() > 1 ? cells[1] : "");
            if (cells.size() > 2) row.cell = cells[2] == "a blank" ? " " : CodeSpan(cells[2]);
            worked.rows.push_back(row);
        }
    }
    EXPECT_EQ(AfterBlock, where) << "expected a fenced script under \"### " << program
                                 << "\" of \"## Two worked scripts\" in " << SCRIPTS_DOC;
    EXPECT_FALSE(worked.rows.empty()) << "expected a table of snaps under the " << program << " script, got no rows";
    return worked;
}

class WorkedScripts : public ProgramRun {};

// On VGA the status is drawn in white at (4, 470), and the box is cleared after it.
TEST_F(WorkedScripts, GmouseAsPrinted)
{
    WorkedScript worked = ReadWorkedScript("gmouse");
    RunResult    run = Run("gmouse", worked.script);
    ASSERT_EQ(0, run.exitCode) << "expected exit code 0, got " << run.exitCode << ": " << run.err;
    for (const TableRow& row : worked.rows) {
        std::string shown = ReadGraphText(Snap(row.file), 4, 470, (int)row.status.size() + 1, StandardColors[15]);
        EXPECT_EQ(row.status + " ", shown) << "snap " << row.file << ": expected the box to show \"" << row.status
                                           << "\", got \"" << shown << "\"";
    }
}

// The status on the last of the 25 rows, the cell X:2 Y:1 on the first.
TEST_F(WorkedScripts, TmouseAsPrinted)
{
    WorkedScript worked = ReadWorkedScript("tmouse");
    RunResult    run = Run("tmouse", worked.script);
    ASSERT_EQ(0, run.exitCode) << "expected exit code 0, got " << run.exitCode << ": " << run.err;
    for (const TableRow& row : worked.rows) {
        std::vector<std::string> rows = Text(row.file);
        ASSERT_EQ(25u, rows.size()) << "text " << row.file << ": expected 25 rows, got " << rows.size();
        // A dump leaves out the blanks that end a row: the status may end it.
        const std::string& bottom = rows[24];
        size_t             length = row.status.size();
        bool               begins = bottom.compare(0, length, row.status) == 0 && (bottom.size() == length || bottom[length] == ' ');
        EXPECT_TRUE(begins) << "text " << row.file << ": expected the bottom row to begin \"" << row.status
                            << "\", got \"" << bottom << "\"";
        EXPECT_EQ(row.cell, CellText(rows, 2, 1)) << "text " << row.file << ": expected the cell X:2 Y:1 to hold \""
                                                  << row.cell << "\", got \"" << CellText(rows, 2, 1) << "\"";
    }
}

}  // namespace
