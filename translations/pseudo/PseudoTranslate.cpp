// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the pseudo-translation: a catalogue whose every text is its source
// in accented letters, lengthened by 40 %, so that a window shown with it
// reveals the labels and buttons a longer language would cut. Placeholders
// (%1, %n), mnemonics (&), markup and line breaks stay as they are.
//   quillon-pseudo-translate CATALOGUE.ts OUTPUT.ts

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstdio>

namespace
{

// Returns the letter unchanged when the table has no entry for it, so digits, punctuation, spaces
// and consonants such as t or l pass through as they are.
QChar accented(QChar letter)
{
    static const QHash<QChar, QChar> table = [] {
        // The two strings are paired by index, so they must keep the same length and order; a
        // letter added to one needs its partner at the same position in the other.
        const QString plain = QStringLiteral("aceinorsuyzACEINORSUYZ");
        const QString marked = QStringLiteral("áçéîñöŕšüýžÁÇÉÎÑÖŔŠÜÝŽ");
        QHash<QChar, QChar> pairs;
        for (qsizetype i = 0; i < plain.size(); ++i)
            pairs.insert(plain.at(i), marked.at(i));
        return pairs;
    }();
    return table.value(letter, letter);
}

// One line of text: letters accented, then 40 % more letters at its end.
QString pseudoLine(const QString& line)
{
    QString out;
    qsizetype counted = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // A percent sign not followed by a digit or n falls through and is treated as ordinary
        // text.
        if (c == QLatin1Char('%') && i + 1 < line.size() &&
            (line.at(i + 1).isDigit() || line.at(i + 1) == QLatin1Char('n'))) {
            out += c;
            // Takes in the further digits, so that %12 is copied whole and none of it is counted a
            // second time.
            while (i + 1 < line.size() &&
                   (line.at(i + 1).isDigit() || line.at(i + 1) == QLatin1Char('n')))
                out += line.at(++i);
            counted += 4; // a placeholder stands for a few letters of text
            continue;
        }
        if (c == QLatin1Char('<')) {
            const qsizetype end = line.indexOf(QLatin1Char('>'), i);
            // A tag is copied verbatim and adds nothing to the count, since it takes no room on
            // screen. Without a closing bracket on the same line, the sign is handled as a plain
            // character.
            if (end > i) {
                out += line.mid(i, end - i + 1);
                i = end;
                continue;
            }
        }
        out += accented(c);
        // The ampersand is copied but not counted: "&Open" counts 4 and becomes "&Öpéñŵļ".
        if (c != QLatin1Char('&'))
            ++counted;
    }
    // Empty lines and lines made only of tags get no filler.
    if (counted == 0)
        return out;
    static const QString filler = QStringLiteral("ŵļķĥğďŧŀŋţ");
    // Integer arithmetic that rounds 40 % up, so even one letter gains one. For "%n files" the
    // placeholder counts 4 and the space and word 6, making 10, and 49 / 10 gives 4 extra letters.
    const qsizetype extra = (counted * 4 + 9) / 10;
    for (qsizetype i = 0; i < extra; ++i)
        out += filler.at(i % filler.size());
    return out;
}

// Each line is lengthened by itself, so that every line of a multi-line text grows, not just the
// last. The split keeps empty parts, so blank lines survive the join.
QString pseudo(const QString& source)
{
    QStringList lines = source.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = pseudoLine(line);
    return lines.join(QLatin1Char('\n'));
}

// An element's text, where a <byte value="xd"/> inside it stands for a
// carriage return (lupdate's way of keeping one).
QString elementText(QXmlStreamReader& reader)
{
    QString text;
    // Expects the reader on the element's start tag and leaves it on the end tag. The atEnd() test
    // stops the loop on malformed input, where no end tag would come.
    while (reader.readNext() != QXmlStreamReader::EndElement && !reader.atEnd()) {
        if (reader.isCharacters()) {
            text += reader.text();
        } else if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("byte"))
                text +=
                    QChar(reader.attributes().value(QLatin1String("value")).toUInt(nullptr, 16));
            // Moves past the child's own end tag, which would otherwise end the loop and lose the
            // text after it.
            reader.skipCurrentElement();
        }
    }
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: quillon-pseudo-translate CATALOGUE.ts OUTPUT.ts\n", stderr);
        return 2;
    }
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so each early
    // return below leaves an existing output untouched.
    QSaveFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    QXmlStreamReader reader(&input);
    QXmlStreamWriter writer(&output);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    QString source;
    bool numerus = false;
    // atEnd() also turns true on a parse error, so the two cases are told apart only after the
    // loop.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            if (name == QLatin1String("TS")) {
                writer.writeStartElement(QStringLiteral("TS"));
                writer.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
                writer.writeAttribute(QStringLiteral("language"), QStringLiteral("pseudo"));
            } else if (name == QLatin1String("context")) {
                writer.writeStartElement(QStringLiteral("context"));
            } else if (name == QLatin1String("name")) {
                writer.writeTextElement(QStringLiteral("name"), reader.readElementText());
            } else if (name == QLatin1String("message")) {
                writer.writeStartElement(QStringLiteral("message"));
                // Kept until the message's translation element arrives, which is where the flag
                // decides the form of the output.
                numerus =
                    reader.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
                if (numerus)
                    writer.writeAttribute(QStringLiteral("numerus"), QStringLiteral("yes"));
            } else if (name == QLatin1String("source")) {
                // Kept for the translation element, so the source has to come before it within the
                // message.
                source = elementText(reader);
                writer.writeTextElement(QStringLiteral("source"), source);
            } else if (name == QLatin1String("comment")) {
                writer.writeTextElement(QStringLiteral("comment"), reader.readElementText());
            } else if (name == QLatin1String("translation")) {
                // Any existing translation is dropped; the new text is built from the source
                // alone.
                reader.skipCurrentElement();
                writer.writeStartElement(QStringLiteral("translation"));
                // A numerus message holds its text in numerusform children, one per plural form;
                // both forms get the same text here.
                if (numerus) {
                    writer.writeTextElement(QStringLiteral("numerusform"), pseudo(source));
                    writer.writeTextElement(QStringLiteral("numerusform"), pseudo(source));
                } else {
                    writer.writeCharacters(pseudo(source));
                }
                writer.writeEndElement();
            } else {
                // Drops other elements with all they contain, so their end tags never reach the
                // branch below.
                reader.skipCurrentElement();
            }
        } else if (reader.isEndElement()) {
            // Only the three containers are closed here, because the other branches read past
            // their own end tags. A new container needs both a start branch above and its name in
            // this test.
            const auto name = reader.name();
            if (name == QLatin1String("TS") || name == QLatin1String("context") ||
                name == QLatin1String("message"))
                writer.writeEndElement();
        }
    }
    writer.writeEndDocument();
    // Must come before commit(), so that a catalogue cut short by a parse error never replaces the
    // output.
    if (reader.hasError()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    // commit() also fails if an earlier write did, which makes this the one check on all the
    // writing above.
    return output.commit() ? 0 : 1;
}
