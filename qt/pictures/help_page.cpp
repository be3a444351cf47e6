/*
 * Turns the help markup into a single picture. Blocks sorts the lines into titles, headings,
 * paragraphs and items, HelpPageHtml wraps these in styled HTML, and RenderHelpPage lays that out
 * with a QTextDocument and paints it inside the margins. The image has a fixed height while the
 * reported height comes from the layout, so a caller can tell when the text runs over.
 */
#include "qt/pictures/help_page.h"

#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>

#include <vector>

namespace discant {

namespace {

constexpr int kMargin = 20;

// Escaping comes first, so that a < in the text shows as typed and the tags added afterwards
// survive. Bold goes before italic: the other way round, **a** would become <i>*a</i>*.
QString Inline(const QString& text) {
    QString html = text.toHtmlEscaped();
    static const QRegularExpression bold(QStringLiteral(R"(\*\*(.+?)\*\*)"));
    static const QRegularExpression italic(QStringLiteral(R"(\*(.+?)\*)"));
    html.replace(bold, QStringLiteral("<b>\\1</b>"));
    html.replace(italic, QStringLiteral("<i>\\1</i>"));
    return html;
}

// Rich text's own spacing, in pixels, for a page that must hold everything in 1152 points.
constexpr auto kTitleStyle =
    "font-size: 24px; font-weight: bold; margin-top: 0px; margin-bottom: 6px;";
constexpr auto kHeadingStyle =
    "font-size: 17px; font-weight: bold; color: #5a2a10; margin-top: 10px; margin-bottom: 3px;";
constexpr auto kParagraphStyle = "margin-top: 0px; margin-bottom: 5px;";
constexpr auto kListStyle = "margin-top: 0px; margin-bottom: 4px; -qt-list-indent: 1;";

struct Block {
    enum class Kind { Title, Heading, Paragraph, Item };
    Kind kind;
    QString text;
};

std::vector<Block> Blocks(const QString& markup) {
    std::vector<Block> blocks;
    bool open = false;  // a paragraph or item that the next line continues
    for (const QString& raw : markup.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            open = false;
        } else if (line.startsWith(QLatin1String("## "))) {
            // A heading closes the block, so the text right below it starts a paragraph of its
            // own.
            blocks.push_back({Block::Kind::Heading, line.mid(3)});
            open = false;
        } else if (line.startsWith(QLatin1String("# "))) {
            blocks.push_back({Block::Kind::Title, line.mid(2)});
            open = false;
        } else if (line.startsWith(QLatin1String("- "))) {
            blocks.push_back({Block::Kind::Item, line.mid(2)});
            open = true;
        } else if (open) {
            // `open` is set only after a paragraph or item has been added, so back() exists here
            // and is one of those two.
            blocks.back().text += QLatin1Char(' ') + line;
        } else {
            blocks.push_back({Block::Kind::Paragraph, line});
            open = true;
        }
    }
    return blocks;
}

// The page as HTML for Qt's rich text.
QString HelpPageHtml(const QString& markup) {
    QString html;
    bool inList = false;
    for (const Block& block : Blocks(markup)) {
        const bool item = block.kind == Block::Kind::Item;
        // Items in a row share one list, even with blank lines between them; the first block of
        // another kind closes it.
        if (item && !inList) html += QStringLiteral("<ul style=\"%1\">\n").arg(kListStyle);
        if (!item && inList) html += QStringLiteral("</ul>\n");
        inList = item;
        const QString text = Inline(block.text);
        switch (block.kind) {
            case Block::Kind::Title:
                // Both places are filled in one pass, so a %1 in the help text itself stays as it
                // is.
                html += QStringLiteral("<p style=\"%1\">%2</p>\n").arg(kTitleStyle, text);
                break;
            case Block::Kind::Heading:
                html += QStringLiteral("<p style=\"%1\">%2</p>\n").arg(kHeadingStyle, text);
                break;
            case Block::Kind::Paragraph:
                html += QStringLiteral("<p style=\"%1\">%2</p>\n").arg(kParagraphStyle, text);
                break;
            case Block::Kind::Item:
                html += QStringLiteral("<li>%1</li>\n").arg(text);
                break;
        }
    }
    // A text that ends with an item has no later block to close its list.
    if (inList) html += QStringLiteral("</ul>\n");
    return html;
}

}  // namespace

HelpPage RenderHelpPage(const QString& markup) {
    QTextDocument document;
    QFont font;
    font.setFamilies({QStringLiteral("Nimbus Roman"), QStringLiteral("Liberation Serif"),
                      QStringLiteral("Times")});
    font.setPixelSize(14);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    // With the document's own margin at 0, lines wrap at 600 - 2 * 20 = 560 and the translation
    // below supplies the border.
    document.setTextWidth(kHelpPageWidth - 2 * kMargin);
    document.setHtml(HelpPageHtml(markup));

    HelpPage page;
    page.textHeight = int(document.size().height()) + 2 * kMargin;
    page.image = QImage(kHelpPageWidth, kHelpPageHeight, QImage::Format_RGB32);
    page.image.fill(QColor(255, 253, 246));
    QPainter painter(&page.image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(kMargin, kMargin);
    document.drawContents(&painter, QRectF(0, 0, document.textWidth(), kHelpPageHeight));
    return page;
}

}  // namespace discant
