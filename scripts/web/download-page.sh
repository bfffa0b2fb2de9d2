#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the site's download page, SITE/download/index.html. Given the
# folder of a release's files (scripts/release.sh gives its checked files
# before it packs the page), it lists each with what it is, its size and its
# SHA-256, and writes their SHA256SUMS beside it; a file the teacher puts
# into that folder on the server becomes a link. Without one (a page that
# scripts/web.sh built), it says where a release's files come from. Fails on a
# file it has no words for, so that the list keeps up with the release.
#   download-page.sh SITE [RELEASE_FILES]
set -euo pipefail
site=$1 files=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/web/site-files.sh
source "$here/site-files.sh"
version=$(sed -n 's/^project(mesi_simulator VERSION \([^ ]*\) .*/\1/p' "$here/../../CMakeLists.txt")
dest=$site/download
rm -rf "$dest"
mkdir -p "$dest"

# What a release's file is, by its name.
describe() {
    case $1 in
    mesi-simulator_*_debian12_amd64.deb) echo 'пакет для Debian 12, ставится командой <code>sudo apt-get install ./'"$1"'</code>' ;;
    mesi-simulator_*_debian13_amd64.deb) echo 'пакет для Debian 13, ставится командой <code>sudo apt-get install ./'"$1"'</code>' ;;
    mesi-simulator-*-windows-x86_64.zip) echo 'архив для 64-битной Windows: распакуйте в любую папку и запустите <code>mesi-simulator.exe</code>' ;;
    mesi-simulator-*-web.tar.gz) echo 'эта страница, для веб-сервера класса' ;;
    mesi-simulator-*-source.tar.gz) echo 'исходные тексты' ;;
    *) return 1 ;;
    esac
}

rows=()
if [[ -n $files ]]; then
    status=0
    for file in "$files"/*; do
        name=${file##*/}
        [[ $name == SHA256SUMS ]] && continue
        if [[ ! $name =~ ^[A-Za-z0-9._+-]+$ ]] || ! what=$(describe "$name"); then
            echo "download-page.sh: $file is not a file of a release; add what it is" >&2
            status=1
            continue
        fi
        sum=$(sha256sum "$file" | cut -d' ' -f1)
        megabytes=$(awk -v bytes="$(stat -c %s "$file")" 'BEGIN { printf "%.1f", bytes / 1e6 }' | tr . ,)
        rows+=("<li><strong class=\"name\" data-file=\"$name\">$name</strong>, <span class=\"size\">$megabytes&nbsp;МБ</span>: $what.<br>
SHA-256: <code class=\"sum\">$sum</code></li>")
        echo "$sum  $name" >>"$dest/SHA256SUMS"
    done
    [[ $status == 0 ]] || exit 1
    if [[ ${#rows[@]} -eq 0 ]]; then
        echo "download-page.sh: $files holds no files of a release" >&2
        exit 1
    fi
fi

{
    page_start Скачать download
    echo '<h1>Скачать симулятор</h1>'
    if [[ ${#rows[@]} -gt 0 ]]; then
        cat <<HTML
<p>Файлы выпуска $version; сама эта страница — его архив
<code>mesi-simulator-$version-web.tar.gz</code>. Файлы выкладывает тот, кто
разместил страницу: файл, который лежит рядом с ней на сервере, скачивается
щелчком по его имени. Если имя — не ссылка, спросите файл у
преподавателя.</p>
<ul id="release" class="files">
HTML
        printf '%s\n' "${rows[@]}"
        cat <<'HTML'
</ul>
<p>Прежде чем ставить, проверьте скачанные файлы: положите
<a href="SHA256SUMS">SHA256SUMS</a> в ту же папку и выполните там
<code>sha256sum -c --ignore-missing SHA256SUMS</code>; каждая строка должна
заканчиваться словом <code>OK</code> (или <code>ЦЕЛ</code>).</p>
<p>Преподавателю: положите файлы выпуска в папку <code>download</code> этой
страницы на сервере, и их имена здесь станут ссылками.</p>
<script>
  // A file that lies beside this page becomes a link to it.
  for (const cell of document.querySelectorAll('[data-file]')) {
    fetch(cell.dataset.file, { method: 'HEAD' }).then((response) => {
      if (!response.ok) return;
      const link = document.createElement('a');
      link.href = cell.dataset.file;
      link.download = '';
      link.textContent = cell.textContent;
      cell.replaceChildren(link);
    }, () => {});
  }
</script>
HTML
    else
        cat <<HTML
<p id="no-release">Эта страница собрана не из выпуска, поэтому списка его
файлов здесь нет. Выпуск симулятора — пакеты для Debian 12 и 13, архив для
Windows, эта страница для веб-сервера и исходные тексты, каждый со своей
контрольной суммой SHA-256, — делает команда <code>scripts/release.sh</code>
из исходных текстов: файлы появляются в папке <code>dist/</code>, а эта
страница в выпуске перечисляет их. Спросите у преподавателя, где лежат файлы
выпуска $version.</p>
HTML
    fi
    page_end "" # no footer
} >"$dest/index.html"
refer_to_hashed "$site" "$dest/index.html"
precompress "$dest/index.html"
