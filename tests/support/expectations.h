// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a person expects the window to say, written out apart from the program so that a
// slip in the program's texts shows: the input lines' and the pane's initial texts, the
// instructions, the notice, and what a screen reader says of each control.

#include <QString>
#include <QStringList>

namespace expected {

// The maker's site, which the three defaults name.
inline const QString host = QStringLiteral("www.ruvo.example");
inline const QString link = QStringLiteral("http://") + host;
inline const QString folder = link + QStringLiteral("/sig/fr-sw20");
inline const QString text = QStringLiteral("Hier Textzeile eingeben");

// The pane's eight lines at start, each followed by a line break in the pane.
inline const QStringList paneLines = {
    "Sie finden hier drei Eingabe-Zeilen. Die Oberste ist der zu setzende Text. Die zweite "
    "Zeile ist ",
    "optional: hier geben Sie einen Link ein, der beim Anklicken der Zeile aktiviert wird. Die "
    "dritte Zeile ",
    "gibt die relative Lage des Zeichenordners an, in dem die Bildzeichen enthalten sind. ",
    "Voreinstellung: Der Texturfont 20 aus der Internetpräsentation " + host,
    "    ",
    "Nach Drücken der \"Start-Taste\" erscheint in diesem Feld der html-Code der Zeile. "
    "Kopieren Sie ",
    "diese in Ihren html-Quelltext.",
    "",
};
inline const QString paneText = paneLines.join(u'\n') + u'\n';

// The eight pieces of the STOP button in reading order.
inline const QString instructions = QStringLiteral(
    " Sie finden hier drei Eingabe-Zeilen. Die Oberste ist der zu setzende Text. Die zweite "
    "Zeile ist optional: hier geben Sie einen Link ein, der beim Anklicken der Zeile aktiviert "
    "wird.  Die dritte Zeile gibt die relative Lage des Zeichenordners an, in dem die "
    "Bildzeichen enthalten sind.  Nach Drücken der \"Start-Taste\" erscheint in diesem Feld der "
    "html-Code der Zeile.  Kopieren Sie diese in Ihren html-Quelltext.");

inline const QString notice =
    QStringLiteral(" die Automatikfunktion ist leider in dieser Freeware-Version nicht enthalten.");

// What a screen reader says of each control: its name and what it does.
struct Spoken
{
    const char *control;
    QString name;
    QString description;
};
inline const Spoken spoken[] = {
    {"Edit1", "Textzeile", "Der Text, der als Reihe von Bildzeichen gesetzt wird."},
    {"Edit2", "Link", "Optional: die Adresse, zu der die Zeile beim Anklicken führt."},
    {"Edit3", "Zeichenordner", "Relative Lage oder Webadresse des Ordners mit den Bildzeichen."},
    {"Memo3", "Ausgabefeld", "Hier erscheint der HTML-Code der Zeile zum Kopieren."},
    {"BitBtn1", "Hauptschalter", "Setzt die oberste Zeile als HTML-Zeile ins Ausgabefeld."},
    {"BitBtn2", "STOP", "Zeigt die Anleitung im Ausgabefeld."},
    // The mode switch is named by the mode it stands in.
    {"BitBtn3", "Betriebsart: Automatik",
     "Schaltet zurück auf Hand und zeigt die Eingabezeilen und das Ausgabefeld wieder."},
    {"BitBtn4", "Betriebsart: Hand",
     "Schaltet auf Automatik und blendet die Eingabezeilen und das Ausgabefeld aus."},
};

} // namespace expected
