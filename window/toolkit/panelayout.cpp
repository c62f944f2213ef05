// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "panelayout.h"

#include <QFontMetricsF>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A paragraph up to this many characters is laid out whole, as Qt does it, which costs
// half a second at most; the view then scrolls through all of it.
constexpr int longParagraph = 256 * 1024;
// The first part of a long paragraph laid out at once: more than the pane shows.
constexpr int firstPart = 4 * 1024;
constexpr qreal noWidth = 0;

} // namespace

struct PaneLayout::Prefix
{
    int blockPosition = -1;
    qreal width = -1;
    QTextLayout layout;
    int laidOut = 0;
    int lineCount = 0;
    int length = 0;
    qreal height = 0;
};

// A text cursor would do, but setting its position has Qt lay out the whole paragraph in
// part, to find the line under it.
QString PaneLayout::textAt(const QTextDocument &document, int position, int length)
{
    QString text(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        text[i] = document.characterAt(position + i);
    return text;
}

PaneLayout::PaneLayout(QTextDocument *document) : QPlainTextDocumentLayout(document) {}

PaneLayout::~PaneLayout() = default;

bool PaneLayout::isLong(const QTextBlock &block)
{
    return block.isValid() && block.length() > longParagraph;
}

QRectF PaneLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!isLong(block))
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    const QFontMetricsF metrics(document()->defaultFont(), paintDevice());
    const qreal width = std::max<qreal>(frameBoundingRect(nullptr).width(), 1);
    const qreal lines = std::ceil(block.length() * metrics.averageCharWidth() / width);
    return QRectF(0, 0, noWidth, std::max<qreal>(lines, 1) * metrics.lineSpacing());
}

PaneLayout::FirstLines PaneLayout::firstLines(const QTextBlock &block, int until,
                                              qreal height) const
{
    const int paragraphLength = block.length() - 1;
    const qreal width = frameBoundingRect(nullptr).width();
    if (!m_prefix || m_prefix->blockPosition != block.position() || m_prefix->width != width) {
        m_prefix = std::make_unique<Prefix>();
        m_prefix->blockPosition = block.position();
        m_prefix->width = width;
    }
    Prefix &prefix = *m_prefix;
    int length = std::max(prefix.laidOut, std::min(firstPart, paragraphLength));
    while (prefix.laidOut < length || (prefix.laidOut < paragraphLength &&
                                       (prefix.length < until || prefix.height < height))) {
        if (prefix.laidOut >= length)
            length = int(std::min<qint64>(qint64(length) * 2, paragraphLength));
        layOut(prefix, block, length);
    }
    return {&prefix.layout, prefix.lineCount, prefix.length, prefix.height};
}

// As Qt's plain text layout lays out a paragraph, but of its first `length` characters;
// the last line is left out unless the paragraph ends there, as the rest could change it.
void PaneLayout::layOut(Prefix &prefix, const QTextBlock &block, int length) const
{
    prefix.layout.setText(textAt(*document(), block.position(), length));
    prefix.layout.setFont(document()->defaultFont());
    prefix.layout.setTextOption(document()->defaultTextOption());
    prefix.laidOut = length;

    const qreal margin = document()->documentMargin();
    const qreal width = prefix.width > 0 ? prefix.width : qreal(INT_MAX);
    qreal top = 0;
    prefix.layout.beginLayout();
    for (QTextLine line = prefix.layout.createLine(); line.isValid();
         line = prefix.layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width - 2 * margin);
        line.setPosition(QPointF(margin, top));
        top += line.height();
        if (line.leading() < 0)
            top += std::ceil(line.leading());
    }
    prefix.layout.endLayout();

    const bool whole = length >= block.length() - 1;
    prefix.lineCount = prefix.layout.lineCount() - (whole ? 0 : 1);
    if (prefix.lineCount <= 0) {
        prefix.lineCount = 0;
        prefix.length = 0;
        prefix.height = 0;
        return;
    }
    const QTextLine last = prefix.layout.lineAt(prefix.lineCount - 1);
    prefix.length = last.textStart() + last.textLength();
    prefix.height = last.y() + last.height();
}

// Qt lays out a changed paragraph at once when the change stays within it; a long one is
// left for firstLines.
void PaneLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    m_prefix.reset();
    QTextDocument *doc = document();
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(std::max(0, from + charsRemoved + charsAdded - 1));
    const bool withinOneLongParagraph =
        first == last && doc->blockCount() == m_blockCount && isLong(first);
    m_blockCount = doc->blockCount();
    if (!withinOneLongParagraph) {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }
    first.layout()->clearLayout();
    QTextBlock(first).setLineCount(1);
    emit documentSizeChanged(documentSize());
    emit update(QRectF(0., -doc->documentMargin(), 1e9, 1e9));
}
