#!/usr/bin/python3
"""Prints what a .docx holds as JSON, for the tests: the paragraphs of the body and of the first
section's header and footer (text, alignment, breaks and runs with their font, size, bold, colour
and underline), the page setup, the styles, the number of tables and the title of the document's
properties, read with python-docx. And
"problems": what a strict reader would refuse, checked without any office program: the zip (CRCs,
unique names, no zip64, [Content_Types].xml first), every part well-formed, a content type for
every part, relationship targets and r:id references resolved, the children of w:rPr, w:pPr and
w:sectPr and of a table's w:tblPr, w:tblBorders and w:tcPr in the schema's order with w:sectPr
last in the body, a paragraph closing every table cell, and xml:space="preserve" on every w:t with
a space at either end. "tableRows" holds each table's rows as lists of their cells' texts."""

import json
import posixpath
import struct
import sys
import zipfile
import xml.etree.ElementTree as ET

import docx
from docx.enum.section import WD_ORIENT
from docx.enum.text import WD_ALIGN_PARAGRAPH

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
CT = "{http://schemas.openxmlformats.org/package/2006/content-types}"
PR = "{http://schemas.openxmlformats.org/package/2006/relationships}"
XML_SPACE = "{http://www.w3.org/XML/1998/namespace}space"
RELATIONSHIP_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
WORD_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml."

# The children of each element in the order the schema (ECMA-376, transitional) requires.
RPR = ["ins", "del", "moveFrom", "moveTo", "rStyle", "rFonts", "b", "bCs", "i", "iCs", "caps",
       "smallCaps", "strike", "dstrike", "outline", "shadow", "emboss", "imprint", "noProof",
       "snapToGrid", "vanish", "webHidden", "color", "spacing", "w", "kern", "position", "sz",
       "szCs", "highlight", "u", "effect", "bdr", "shd", "fitText", "vertAlign", "rtl", "cs", "em",
       "lang", "eastAsianLayout", "specVanish", "oMath", "rPrChange"]
PPR = ["pStyle", "keepNext", "keepLines", "pageBreakBefore", "framePr", "widowControl", "numPr",
       "suppressLineNumbers", "pBdr", "shd", "tabs", "suppressAutoHyphens", "kinsoku", "wordWrap",
       "overflowPunct", "topLinePunct", "autoSpaceDE", "autoSpaceDN", "bidi", "adjustRightInd",
       "snapToGrid", "spacing", "ind", "contextualSpacing", "mirrorIndents", "suppressOverlap",
       "jc", "textDirection", "textAlignment", "textboxTightWrap", "outlineLvl", "divId",
       "cnfStyle", "rPr", "sectPr", "pPrChange"]
# Header and footer references may come in any order and several times, before the rest.
SECTPR = ["headerReference|footerReference", "footnotePr", "endnotePr", "type", "pgSz", "pgMar",
          "paperSrc", "pgBorders", "lnNumType", "pgNumType", "cols", "formProt", "vAlign",
          "noEndnote", "titlePg", "textDirection", "bidi", "rtlGutter", "docGrid",
          "printerSettings", "sectPrChange"]
TBLPR = ["tblStyle", "tblpPr", "tblOverlap", "bidiVisual", "tblStyleRowBandSize",
         "tblStyleColBandSize", "tblW", "jc", "tblCellSpacing", "tblInd", "tblBorders", "shd",
         "tblLayout", "tblCellMar", "tblLook", "tblCaption", "tblDescription", "tblPrChange"]
TBLBORDERS = ["top", "start|left", "bottom", "end|right", "insideH", "insideV"]
TCPR = ["cnfStyle", "tcW", "gridSpan", "hMerge", "vMerge", "tcBorders", "shd", "noWrap", "tcMar",
        "textDirection", "tcFitText", "vAlign", "hideMark", "headers", "cellIns", "cellDel",
        "cellMerge", "tcPrChange"]
ORDERS = {}
for name, order in (("rPr", RPR), ("pPr", PPR), ("sectPr", SECTPR), ("tblPr", TBLPR),
                    ("tblBorders", TBLBORDERS), ("tcPr", TCPR)):
    ORDERS[W + name] = {W + n: rank for rank, names in enumerate(order) for n in names.split("|")}
REPEATABLE = {W + "headerReference", W + "footerReference"}
PACKAGE_TARGET_TYPES = {
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties":
        "application/vnd.openxmlformats-package.core-properties+xml",
}
PAGE_MARGINS = ["top", "right", "bottom", "left", "header", "footer", "gutter"]
# What the target of a relationship of each type must be.
TARGET_TYPES = {
    "officeDocument": WORD_TYPE + "document.main+xml",
    "styles": WORD_TYPE + "styles+xml",
    "header": WORD_TYPE + "header+xml",
    "footer": WORD_TYPE + "footer+xml",
}


def local(tag):
    return tag.split("}")[-1]


def check_zip(path, archive, problems):
    names = [info.filename for info in archive.infolist()]
    if len(set(names)) != len(names):
        problems.append("zip: names repeat")
    if not names or names[0] != "[Content_Types].xml":
        problems.append("zip: [Content_Types].xml is not the first entry")
    bad = archive.testzip()
    if bad is not None:
        problems.append("zip: bad CRC in " + bad)
    for info in archive.infolist():
        extra = info.extra
        while len(extra) >= 4:
            header, size = struct.unpack("<HH", extra[:4])
            if header == 0x0001:
                problems.append("zip: zip64 field in " + info.filename)
            extra = extra[4 + size:]
    with open(path, "rb") as f:
        raw = f.read()
    if b"PK\x06\x06" in raw or b"PK\x06\x07" in raw:
        problems.append("zip: zip64 end of central directory")


def content_types(archive, problems):
    defaults, overrides = {}, {}
    try:
        root = ET.fromstring(archive.read("[Content_Types].xml"))
    except (KeyError, ET.ParseError) as e:
        problems.append("[Content_Types].xml: %s" % e)
        return defaults, overrides
    for child in root:
        if child.tag == CT + "Default":
            defaults[child.get("Extension", "").lower()] = child.get("ContentType")
        elif child.tag == CT + "Override":
            overrides[child.get("PartName", "")] = child.get("ContentType")
    return defaults, overrides


def content_type(name, defaults, overrides):
    if "/" + name in overrides:
        return overrides["/" + name]
    base = posixpath.basename(name)  # "_rels/.rels" has the extension "rels"
    return defaults.get(base.rpartition(".")[2].lower()) if "." in base else None


def check_order(element, part, problems):
    order = ORDERS.get(element.tag)
    if order is None:
        return
    last, seen = -1, set()
    for child in element:
        rank = order.get(child.tag)
        if rank is None:
            problems.append("%s: %s may not hold %s" % (part, local(element.tag), local(child.tag)))
            continue
        if rank < last or (child.tag in seen and child.tag not in REPEATABLE):
            problems.append("%s: %s out of order in %s" % (part, local(child.tag), local(element.tag)))
        last = max(last, rank)
        seen.add(child.tag)


def check_part(name, root, ids, problems):
    for element in root.iter():
        check_order(element, name, problems)
        for attribute, value in element.attrib.items():
            if attribute.startswith(R) and value not in ids:
                problems.append("%s: r:%s=%s has no relationship" % (name, local(attribute), value))
        if element.tag == W + "t" and element.text and element.text != element.text.strip(" "):
            if element.get(XML_SPACE) != "preserve":
                problems.append("%s: w:t %r without xml:space" % (name, element.text))
        if element.tag == W + "p":
            kinds = [child.tag for child in element]
            if W + "pPr" in kinds[1:]:
                problems.append("%s: w:pPr is not the first child of w:p" % name)
        if element.tag == W + "r":
            kinds = [child.tag for child in element]
            if W + "rPr" in kinds[1:]:
                problems.append("%s: w:rPr is not the first child of w:r" % name)
        if element.tag == W + "tc":
            kinds = [child.tag for child in element]
            if not kinds or kinds[-1] != W + "p":
                problems.append("%s: a table cell does not end with a paragraph" % name)
        if element.tag == W + "pgMar":
            missing = [m for m in PAGE_MARGINS if element.get(W + m) is None]
            if missing:
                problems.append("%s: w:pgMar lacks %s" % (name, ", ".join(missing)))
    if root.tag == W + "document":
        body = root.find(W + "body")
        children = list(body) if body is not None else []
        sections = [c for c in children if c.tag == W + "sectPr"]
        if len(sections) > 1 or (sections and children[-1].tag != W + "sectPr"):
            problems.append("%s: w:sectPr is not the last child of w:body" % name)


def rels_of(name):
    folder, base = posixpath.split(name)
    return posixpath.join(folder, "_rels", base + ".rels")


def check_package(path, problems):
    with zipfile.ZipFile(path) as archive:
        check_zip(path, archive, problems)
        names = set(archive.namelist())
        defaults, overrides = content_types(archive, problems)
        for name in sorted(names):
            if name != "[Content_Types].xml" and not name.endswith("/") \
                    and content_type(name, defaults, overrides) is None:
                problems.append("%s: no content type" % name)
        for part in overrides:
            if part[1:] not in names:
                problems.append("[Content_Types].xml: %s names no part" % part)
        roots = {}
        for name in sorted(names):
            if name.endswith(".xml") or name.endswith(".rels"):
                try:
                    roots[name] = ET.fromstring(archive.read(name))
                except ET.ParseError as e:
                    problems.append("%s: not well-formed: %s" % (name, e))
        relationships = {}
        for name in sorted(n for n in roots if n.endswith(".rels")):
            folder = posixpath.dirname(posixpath.dirname(name))
            source = posixpath.join(folder, posixpath.basename(name)[:-len(".rels")])
            ids = set()
            for rel in roots[name]:
                rid, kind = rel.get("Id"), rel.get("Type", "")
                if rid in ids:
                    problems.append("%s: Id %s repeats" % (name, rid))
                ids.add(rid)
                if rel.get("TargetMode") == "External":
                    continue
                target = rel.get("Target", "")
                target = target[1:] if target.startswith("/") else posixpath.normpath(
                    posixpath.join(folder, target))
                if target not in names:
                    problems.append("%s: target %s is missing" % (name, target))
                    continue
                wanted = TARGET_TYPES.get(kind[len(RELATIONSHIP_TYPE):]) \
                    if kind.startswith(RELATIONSHIP_TYPE) else PACKAGE_TARGET_TYPES.get(kind)
                if wanted and content_type(target, defaults, overrides) != wanted:
                    problems.append("%s: %s is not of type %s" % (name, target, wanted))
            relationships[source] = ids
        if not any(rel.get("Type") == RELATIONSHIP_TYPE + "officeDocument"
                   for rel in roots.get("_rels/.rels", [])):
            problems.append("_rels/.rels: no main document")
        for name, root in roots.items():
            if not name.endswith(".rels") and name != "[Content_Types].xml":
                check_part(name, root, relationships.get(name, set()), problems)


ALIGNMENTS = {
    WD_ALIGN_PARAGRAPH.LEFT: "left",
    WD_ALIGN_PARAGRAPH.CENTER: "center",
    WD_ALIGN_PARAGRAPH.RIGHT: "right",
    WD_ALIGN_PARAGRAPH.JUSTIFY: "justify",
}


def run_text(run):
    """A run's text with tabs as "\t" and line breaks as "\n"; a page break adds nothing."""
    text = ""
    for child in run._r:
        if child.tag == W + "t":
            text += child.text or ""
        elif child.tag == W + "tab":
            text += "\t"
        elif child.tag in (W + "br", W + "cr") and child.get(W + "type") != "page":
            text += "\n"
    return text


def paragraph_of(paragraph):
    runs = []
    for run in paragraph.runs:
        font = run.font
        color = font.color
        runs.append({
            "text": run_text(run),
            "bold": bool(run.bold),
            "font": font.name or "",
            "size": font.size.pt if font.size is not None else 0,
            "color": str(color.rgb) if color.type is not None and color.rgb is not None else "",
            "underline": bool(run.underline),
            "pageBreaks": len(run._r.findall(W + "br[@" + W + "type='page']")),
        })
    element = paragraph._p
    return {
        "text": "".join(r["text"] for r in runs),
        "alignment": ALIGNMENTS.get(paragraph.alignment, ""),
        "runs": runs,
        "pageBreaks": sum(r["pageBreaks"] for r in runs),
        "lineBreaks": len(element.findall(".//" + W + "br")) - sum(r["pageBreaks"] for r in runs),
        "tabs": len(element.findall(".//" + W + "tab")),
    }


def mm(length):
    return round(length.mm, 2) if length is not None else 0


def read(path):
    document = docx.Document(path)
    section = document.sections[0]
    return {
        "body": [paragraph_of(p) for p in document.paragraphs],
        "headerLinked": section.header.is_linked_to_previous,
        "header": [paragraph_of(p) for p in section.header.paragraphs],
        "footerLinked": section.footer.is_linked_to_previous,
        "footer": [paragraph_of(p) for p in section.footer.paragraphs],
        "page": {
            "width": mm(section.page_width),
            "height": mm(section.page_height),
            "orientation": "landscape" if section.orientation == WD_ORIENT.LANDSCAPE else "portrait",
            "top": mm(section.top_margin),
            "right": mm(section.right_margin),
            "bottom": mm(section.bottom_margin),
            "left": mm(section.left_margin),
        },
        "sections": len(document.sections),
        "styles": [s.name for s in document.styles],
        "tables": len(document.tables),
        "tableRows": [[[cell.text for cell in row.cells] for row in table.rows]
                      for table in document.tables],
        "title": document.core_properties.title,
    }


def main(path):
    problems = []
    try:
        check_package(path, problems)
    except zipfile.BadZipFile as e:
        problems.append("zip: %s" % e)
        json.dump({"problems": problems}, sys.stdout)
        return
    try:
        result = read(path)
    except Exception as e:  # whatever python-docx cannot read is a problem of the file
        problems.append("python-docx: %r" % e)
        result = {}
    result["problems"] = problems
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
