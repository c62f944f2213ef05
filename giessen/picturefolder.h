// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The target folder: each picture goes into a temporary file beside its place and is
// renamed into it, so that no run, however it ends, leaves a half-written picture.

#include <QByteArray>
#include <QString>

class PictureFolder
{
public:
    // Creates the folder and its parents if they are missing; throws a Failure when
    // that cannot be done.
    explicit PictureFolder(const QString &path);
    ~PictureFolder();
    PictureFolder(const PictureFolder &) = delete;
    PictureFolder &operator=(const PictureFolder &) = delete;

    // How many temporary files of an earlier run, killed while it wrote them, were
    // removed when the folder was opened. They are left while another run casts into it.
    int leftoversRemoved() const { return m_leftoversRemoved; }

    // The file's path as the report names it.
    QString pathOf(const QString &fileName) const;

    // Whether there is anything of that name in the folder already.
    bool holds(const QString &fileName) const;

    enum class Outcome
    {
        written,
        kept // another program made the file meanwhile, and it is not to be replaced
    };
    // Throws a Failure that names the file when it cannot be written.
    Outcome write(const QString &fileName, const QByteArray &bytes, bool replace) const;

private:
    void holdAndClear();

    QString m_path;
    int m_lock = -1; // held shared while casting, alone while clearing leftovers
    int m_leftoversRemoved = 0;
};
