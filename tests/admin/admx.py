"""The Group Policy templates as the tests read them: each policy of
Quellibor.admx with its key, value name and the DWORDs that enabling and
disabling it write, or the strings of its list to choose from, and the
string and presentation tables of an ADML."""
import os
import re
import xml.etree.ElementTree as ET

NS = {"p": "http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions"}
POLICY_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "windows", "policy")
LANGUAGES = ("en-US", "zh-CN", "zh-TW")
REFERENCE = re.compile(r"\$\((string|presentation)\.([^)]+)\)")


def admx(folder=POLICY_DIR):
    return ET.parse(os.path.join(folder, "Quellibor.admx")).getroot()


def adml(language, folder=POLICY_DIR):
    return ET.parse(os.path.join(folder, language, "Quellibor.adml")).getroot()


def decimal_of(policy, element):
    found = policy.find("p:%s/p:decimal" % element, NS)
    return None if found is None else int(found.get("value"))


def policies(folder=POLICY_DIR):
    """{name: (key, valueName, enabled DWORD, disabled DWORD, class)} of each policy with a value of its own"""
    return {p.get("name"): (p.get("key"), p.get("valueName"), decimal_of(p, "enabledValue"),
                            decimal_of(p, "disabledValue"), p.get("class"))
            for p in admx(folder).iterfind("p:policies/p:policy", NS) if p.get("valueName")}


def choices(folder=POLICY_DIR):
    """{name: (key, valueName, [each item's string], class)} of each policy whose value is chosen from a list"""
    found = {}
    for p in admx(folder).iterfind("p:policies/p:policy", NS):
        for enum in p.iterfind("p:elements/p:enum", NS):
            items = [i.find("p:value/p:string", NS).text for i in enum.iterfind("p:item", NS)]
            found[p.get("name")] = (enum.get("key") or p.get("key"), enum.get("valueName"), items, p.get("class"))
    return found


def all_policies(folder=POLICY_DIR):
    """The name of every policy of the ADMX."""
    return [p.get("name") for p in admx(folder).iterfind("p:policies/p:policy", NS)]


def references(folder=POLICY_DIR):
    """Every $(string.X) and $(presentation.X) of the ADMX, as (kind, id)."""
    found = set()
    for element in admx(folder).iter():
        for value in element.attrib.values():
            found.update(REFERENCE.findall(value))
    return found


def resource_ids(language, folder=POLICY_DIR):
    root = adml(language, folder)
    strings = {s.get("id"): (s.text or "") for s in root.iterfind("p:resources/p:stringTable/p:string", NS)}
    presentations = {p.get("id") for p in root.iterfind("p:resources/p:presentationTable/p:presentation", NS)}
    return strings, presentations
