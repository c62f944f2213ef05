// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

// The memo's plain text layout. A paragraph of usual length is laid out as Qt does it; a
// long one only from its top and as far as it is asked for, since Qt lays out a paragraph
// as a whole, which for a line of millions of characters takes many seconds and gigabytes.
// Qt's own paragraph layout of a long paragraph stays empty, and the memo draws its first
// lines from here.
class PaneLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    explicit PaneLayout(QTextDocument *document);
    ~PaneLayout() override;

    static bool isLong(const QTextBlock &block);
    // The characters from `position` on, within a paragraph, at a cost of their number.
    static QString textAt(const QTextDocument &document, int position, int length);

    // A long paragraph's box has no width, which keeps Qt from looking for lines in its
    // empty paragraph layout; its height is an estimate, as only its top is ever shown.
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    struct FirstLines
    {
        const QTextLayout *layout;
        // How many of the layout's lines, and the characters and height they take, are
        // as they are in the whole paragraph.
        int lineCount;
        int length;
        qreal height;
    };
    // The first lines of a long paragraph, laid out at least to the character `until` of
    // the paragraph and to the height `height`, or to its end.
    FirstLines firstLines(const QTextBlock &block, int until, qreal height) const;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct Prefix;
    void layOut(Prefix &prefix, const QTextBlock &block, int length) const;

    mutable std::unique_ptr<Prefix> m_prefix;
    int m_blockCount = 1;
};
