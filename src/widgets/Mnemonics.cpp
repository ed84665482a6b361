/*
 * Looks captions up in a fixed table that pairs each with its marked form. marked() serves a
 * single caption, and markButtons() applies it to the push buttons below a widget.
 */
#include "widgets/Mnemonics.h"

#include <QPushButton>

#include <string_view>

namespace Mnemonics {

namespace {

// Both views refer to string literals, which live as long as the program, so the table can be
// constexpr.
struct Entry
{
    std::u16string_view caption;
    std::u16string_view marked;
};

// Tabs of the page area and the buttons of the pages.
constexpr Entry TABLE[] = {
    {u"Allgemein", u"&Allgemein"},
    {u"Arbeitsverhalten", u"A&rbeitsverhalten"},
    {u"Sozialverhalten", u"S&ozialverhalten"},
    {u"Emotionalität", u"&Emotionalität"},
    {u"Selbstversorgung", u"Selbs&tversorgung"},
    {u"Sprache", u"S&prache"},
    {u"Deutsch", u"&Deutsch"},
    {u"Mathe", u"&Mathe"},
    {u"Englisch", u"E&nglisch"},
    {u"Speichern", u"&Speichern"},
    {u"Abbruch", u"A&bbruch"},
    {u"Druck", u"Dr&uck"},
    {u"Übernahme Vorjahr", u"&Übernahme Vorjahr"},
    {u"anzeigen", u"an&zeigen"},
    {u"Vergleich", u"&Vergleich"},
    {u"weiteren Förderbereich", u"weiteren &Förderbereich"},
    {u"Stammdaten aktualisieren", u"Stammdaten a&ktualisieren"},
    {u"neues Jahr hinzufügen", u"neues &Jahr hinzufügen"},
    {u"leere Zeile hinzufügen", u"leere &Zeile hinzufügen"},
    {u"Jahr löschen", u"Jahr &löschen"},
};

QString text(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

} // namespace

QString marked(const QString &caption)
{
    // The match is exact and case-sensitive: "Druck" gives "Dr&uck", while "druck" comes back
    // unchanged.
    for (const Entry &entry : TABLE)
        if (caption == text(entry.caption))
            return text(entry.marked);
    return caption;
}

void markButtons(QWidget *root)
{
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        const QString caption = button->text();
        // A caption that already has a mark is left alone, so a repeated call on the same root
        // changes only buttons that are still unmarked.
        if (caption.contains(u'&'))
            continue;
        // The screen reader keeps the caption without the mark.
        if (button->accessibleName().isEmpty())
            button->setAccessibleName(caption);
        button->setText(marked(caption));
    }
}

} // namespace Mnemonics
