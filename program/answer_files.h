// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The answer files --grades names: each file as given, and for a folder every
// *.mesi in it (not below it), in the order of their names, so that a sheet
// made twice from a folder reads the same.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

std::vector<std::string> AnswerFiles(const QStringList& given);
