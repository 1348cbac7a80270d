// The reader of line-record files: every whole record is read, and whatever else a file holds is said.
#include "platform/filesystem/RecordFile.h"

#include "tests/engine/platform/TempFolder.h"
#include "tests/platform/filesystem/DamagedVariants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace fs = platform::filesystem;

// The fields are the current header, the header of the earlier form (empty if it had none), and
// whether the earlier writer ended every line. With that last flag set, an unfinished last line of
// an earlier file counts as cut.
const fs::RecordFormat kHeaderless{"records 2", "", true};
const fs::RecordFormat kEarlierHeader{"records 2", "records 1", false};
// The second begins as an end line does.
const std::vector<std::string> kWritten = {"first record", "end\tsecond", "third"};

// Drops the line numbers, so that a result compares directly with the list that was written.
std::vector<std::string> Texts(const fs::RecordsRead& read)
{
    std::vector<std::string> texts;
    for (const fs::Record& record : read.records)
        texts.emplace_back(record.text);
    return texts;
}

TEST(RecordFile, WrittenRecordsReadBackWholeWithTheirLines)
{
    for (const fs::RecordFormat* format : {&kHeaderless, &kEarlierHeader})
        for (const std::vector<std::string>& records : {kWritten, std::vector<std::string>{}})
        {
            const std::string text = fs::writeRecords(*format, records);
            EXPECT_EQ(text.substr(0, 10), "records 2\n");
            // The end line carries the record count: three records give "end", a tab, "3" and a
            // line break, six characters in all. The check works for one-digit counts.
            EXPECT_EQ(text.substr(text.size() - 6), "end\t" + std::to_string(records.size()) + "\n");
            const fs::RecordsRead read = fs::readRecords(text, *format);
            EXPECT_TRUE(read.problems.empty()) << text;
            EXPECT_EQ(Texts(read), records);
            for (std::size_t i = 0; i < read.records.size(); ++i)
                EXPECT_EQ(read.records[i].line, i + 2);
        }
    // Pins the exact bytes of the format: text, tab, then the checksum as eight lower-case hex
    // digits. A change here would make files already written unreadable.
    EXPECT_EQ(fs::writeRecords(kHeaderless, {"x"}), "records 2\nx\t8cdc1683\nend\t1\n") << "CRC-32 of \"x\"";
}

// Every record a damaged file still holds whole is read, nothing else but a damaged header (which its
// reader refuses), and the damage is said. Of the damage set, and of every cut and every flipped bit.
TEST(RecordFile, EveryWholeRecordOfADamagedFileIsReadAndTheDamageIsSaid)
{
    for (const fs::RecordFormat* format : {&kHeaderless, &kEarlierHeader})
    {
        const std::string written = fs::writeRecords(*format, kWritten);
        const auto check =
            [&](const std::string& name, const std::string& text, const std::set<std::size_t>& touched)
        {
            SCOPED_TRACE(name);
            const fs::RecordsRead read = fs::readRecords(text, *format);
            std::vector<std::string> expected;
            for (std::size_t i = 0; i < kWritten.size(); ++i)
                if (touched.count(i + 1) == 0)
                    expected.push_back(kWritten[i]);
            std::vector<std::string> texts = Texts(read);
            if (!read.records.empty() && read.records.front().line == 1 && touched.count(0) != 0)
                texts.erase(texts.begin()); // the damaged header, read as a record of the earlier form
            if (name == "written twice")
            {
                expected.insert(expected.end(), kWritten.begin(), kWritten.end());
            }
            EXPECT_EQ(texts, expected);
            // Problems must be reported exactly when the bytes differ from what was written; a
            // missing final line break alone is not a problem.
            EXPECT_EQ(read.problems.empty(), fs::testing::AsWritten(text, written));
        };
        for (const fs::testing::DamagedVariant& variant : fs::testing::DamagedVariants(written))
            check(variant.name, variant.text, variant.touched);

        // Maps each byte to its line, counted from 0. A line break belongs to the line it ends,
        // because the count goes up after the push.
        std::vector<std::size_t> lineOf;
        for (std::size_t i = 0, line = 0; i < written.size(); ++i)
        {
            lineOf.push_back(line);
            line += written[i] == '\n' ? 1 : 0;
        }
        for (std::size_t cut = 0; cut < written.size(); ++cut)
        {
            std::set<std::size_t> touched;
            for (std::size_t line = lineOf[cut] + (written[cut] == '\n' ? 1 : 0); line <= lineOf.back();
                 ++line)
                touched.insert(line);
            check("cut at " + std::to_string(cut), written.substr(0, cut), touched);
        }
        for (std::size_t at = 0; at < written.size(); ++at)
            for (int bit = 0; bit < 8; ++bit)
            {
                std::string flipped = written;
                flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
                // A line break unmade joins the line to the next.
                std::set<std::size_t> touched{lineOf[at]};
                if (written[at] == '\n')
                    touched.insert(lineOf[at] + 1);
                check("bit " + std::to_string(bit) + " of byte " + std::to_string(at), flipped, touched);
            }
    }
}

TEST(RecordFile, FilesOfTheEarlierFormReadAsTheyAre)
{
    // One row gives a format, the file's bytes, the records expected from them, and whether the
    // reader should have nothing to report. Records can be right while the file is still reported,
    // as when the end line says 2 but one record is there. A record after the end line is read
    // only if its checksum fits: "y" with the checksum of "x" is dropped.
    const struct Case
    {
        const fs::RecordFormat* format;
        std::string text;
        std::vector<std::string> records;
        bool whole;
    } cases[] = {
        {&kHeaderless, "a b\nc\n", {"a b", "c"}, true},
        {&kHeaderless, "a b\nc", {"a b"}, false}, // its writer ended every line: the last one was cut
        {&kEarlierHeader, "records 1\na\tb\nc", {"a\tb", "c"}, true},
        {&kEarlierHeader, "a\nb\n", {"a", "b"}, false}, // no header
        {&kHeaderless, "a\nrecords 2\nx\t8cdc1683\nend\t1\n", {"a", "x"}, false},
        {&kHeaderless, "x\t8cdc1683\nend\t1\n", {"x"}, false}, // the header lost
        {&kHeaderless, "records 2\nx\t8cdc1683\nend\t2\n", {"x"}, false},
        {&kHeaderless, "records 2\nx\t8cdc1683\nend\t1\ny\t8cdc1683\n", {"x"}, false},
        {&kHeaderless, "records 2\nx\t8cdc1683\nend\t1\nx\t8cdc1683\nend\t2\n", {"x", "x"}, false},
        {&kHeaderless, "records 2\nend\t0\n", {}, true},
        {&kHeaderless, "", {}, false},
    };
    for (const Case& c : cases)
    {
        const fs::RecordsRead read = fs::readRecords(c.text, *c.format);
        EXPECT_EQ(Texts(read), c.records) << c.text;
        EXPECT_EQ(read.problems.empty(), c.whole) << c.text;
    }
}

TEST(RecordFile, ADamagedFileIsKeptAsAnIdenticalCopyAndSaidInOneLine)
{
    kiln::testing::TempFolder folder;
    const std::string path = folder / "Records";
    // The length is given because the literal holds a NUL after 20 bytes; without it the string
    // would stop there and the copy test would miss the rest.
    const std::string bytes = std::string("records 2\nx\t8cdc1683\0\n", 22);
    std::vector<std::string> problems;
    // Seven problems are two more than the line spells out, so it lists five and ends with "and 2
    // more".
    for (int i = 1; i <= 7; ++i)
        problems.push_back("line " + std::to_string(i) + ": damaged, skipped");
    // Nothing is ever written at `path`: the copy is made from the bytes passed in. The count 3 is
    // also taken from the caller and goes straight into the line.
    const fs::DamagedFile damaged = fs::keepDamagedFile(path, bytes, problems, 3, "records");
    EXPECT_EQ(damaged.copy, path + ".damaged.1");
    EXPECT_EQ(kiln::testing::TempFolder::read(damaged.copy), bytes);
    EXPECT_EQ(damaged.line, "\"" + path +
                                "\" is damaged (line 1: damaged, skipped; line 2: damaged, skipped; line 3: "
                                "damaged, skipped; line 4: damaged, skipped; line 5: damaged, skipped; and 2 "
                                "more); 3 whole records read; kept as \"" +
                                path + ".damaged.1\"");

    // With no bytes there is nothing to copy, so the path comes back empty and the line has no
    // "kept as" part.
    const fs::DamagedFile empty = fs::keepDamagedFile(path, "", {"empty"}, 0, "records");
    EXPECT_TRUE(empty.copy.empty()) << "nothing to keep";
    EXPECT_EQ(empty.line, "\"" + path + "\" is damaged (empty); 0 whole records read");

    // The folder "missing" does not exist, so the copy fails. The damage is still described, and
    // the line says that no copy was kept.
    const fs::DamagedFile unkept =
        fs::keepDamagedFile(folder / "missing/Records", "x", {"line 1: x"}, 0, "records");
    EXPECT_TRUE(unkept.copy.empty());
    EXPECT_NE(unkept.line.find("; no copy could be kept"), std::string::npos) << unkept.line;
}

} // namespace
