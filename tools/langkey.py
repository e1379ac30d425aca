#!/usr/bin/env python3
"""Adds or replaces a text in both language files, keeping sections in file order.

    tools/langkey.py add SECTION KEY "English text" "Czech text"
    tools/langkey.py check            # lists keys present in one file but not the other

A line break in a text is written as \\n. Safe to run from several shells at once (file lock).
"""
import fcntl, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
LANG = os.path.join(HERE, '..', 'resources', 'lang')
FILES = {'english': os.path.join(LANG, 'english.lng'), 'czech': os.path.join(LANG, 'czech.lng')}


def put(path, section, key, text):
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    text = text.replace('\n', '\\n')
    start = None
    for i, line in enumerate(lines):
        s = line.strip()
        if s.startswith('[') and s.endswith(']') and s[1:-1].strip().lower() == section.lower():
            start = i
            break
    if start is None:
        if lines and lines[-1].strip():
            lines.append('')
        lines += ['[%s]' % section, '%s=%s' % (key, text)]
    else:
        end = start + 1
        while end < len(lines) and not lines[end].strip().startswith('['):
            end += 1
        for i in range(start + 1, end):
            if '=' in lines[i] and lines[i].split('=', 1)[0].strip().lower() == key.lower():
                lines[i] = '%s=%s' % (key, text)
                break
        else:
            at = end
            while at > start + 1 and not lines[at - 1].strip():
                at -= 1
            lines.insert(at, '%s=%s' % (key, text))
    tmp = path + '.tmp'
    with open(tmp, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')
    os.replace(tmp, path)


def keys(path):
    out, section = set(), None
    with open(path, encoding='utf-8') as f:
        for line in f:
            s = line.strip()
            if s.startswith('[') and s.endswith(']'):
                section = s[1:-1].lower()
            elif '=' in s and section:
                out.add((section, s.split('=', 1)[0].strip().lower()))
    return out


def main():
    if len(sys.argv) == 6 and sys.argv[1] == 'add':
        _, _, section, key, en, cz = sys.argv
        with open(os.path.join(LANG, '.lock'), 'w') as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            put(FILES['english'], section, key, en)
            put(FILES['czech'], section, key, cz)
        return 0
    if len(sys.argv) == 2 and sys.argv[1] == 'check':
        en, cz = keys(FILES['english']), keys(FILES['czech'])
        for s, k in sorted(en - cz):
            print('missing in czech: [%s] %s' % (s, k))
        for s, k in sorted(cz - en):
            print('missing in english: [%s] %s' % (s, k))
        return 1 if en != cz else 0
    print(__doc__)
    return 2


sys.exit(main())
