#pragma once

// The help page "Help.jpg": the help text, written in a small markup, laid out in a Times-like
// serif on a picture as wide as the help window's content and 1152 points high.
//
// The markup, line by line: "# " a title, "## " a section heading, "- " an item of a list, a
// blank line between paragraphs; any other line continues the paragraph or item above it.
// Inside a paragraph or item, *words* are set in italics (typed examples) and **words** in bold.

#include <QImage>
#include <QString>

namespace discant {

inline constexpr int kHelpPageWidth = 600;
inline constexpr int kHelpPageHeight = 1152;

struct HelpPage {
    QImage image;
    int textHeight = 0;  // what the text needs, margins included; above the page's height it is cut
};
HelpPage RenderHelpPage(const QString& markup);

}  // namespace discant
