#!/usr/bin/env python3
"""The Windows Installer package that scripts/release.sh wrote: its tables
read back with msitools (msidump, msiinfo, msiextract), then installed,
upgraded, refused as a downgrade and removed by Wine's msiexec.

    msi_test.py TableTests      (natively)
    msi_test.py InstallTests    (in a Wine prefix of its own: in_msi_prefix.sh)

Environment: QUELLIBOR_VERSION, QUELLIBOR_DIST (else dist/ of the
checkout); for InstallTests WINEPREFIX, DISPLAY and the end-to-end tests'
BUILD_WIN, PROBE_EXE, E2E_OUT.
"""
import glob
import json
import os
import re
import shutil
import subprocess
import struct
import sys
import tempfile
import time
import unittest
import unittest.mock
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from release_files import MSI, ROOT, VERSION, ZIP  # noqa: E402

MAKE_MSI = os.path.join(ROOT, "packaging", "windows", "make_msi.py")
# Fixed once: every version of the package carries it, or upgrades break.
UPGRADE_CODE = "{EE00B6FD-2B2A-4C81-8E49-F174D4240ECF}"
LOWER_VERSION = "0.9"
FILES = {"Quellibor.exe", "quellibor-cli.exe", "README.txt", "LICENSE.txt", "policy/Quellibor.admx",
         "policy/en-US/Quellibor.adml", "policy/zh-CN/Quellibor.adml", "policy/zh-TW/Quellibor.adml"}
HKLM = "2"
POLICY_KEY = r"Software\Policies\Xyr\Quellibor"
DEFAULTS_KEY = r"Software\Xyr\Quellibor"
RUN_KEY = r"Software\Microsoft\Windows\CurrentVersion\Run"
EVENT_SOURCE_KEY = r"SYSTEM\CurrentControlSet\Services\EventLog\Application\Quellibor"
REMEMBERED_KEY = r"Software\Xyr\Quellibor\Installer"
USER_KEY = r"HKCU\Software\Xyr\Quellibor"
VERB_KEYS = {"Quellibor.Immunize": ("201", "/immunize"), "Quellibor.Repair": ("202", "/repair")}
SHELL_KEY = r"Software\Classes\Drive\shell"
APPLIES_TO = ("System.Volume.IsMappedDrive:=System.StructuredQueryType.Boolean#False"
              " AND NOT System.Volume.FileSystem:=CDFS AND NOT System.Volume.FileSystem:=UDF")
# The window's version block is fixed; the command line's is the project's.
PROGRAM_VERSIONS = {"Quellibor.exe": "2012.0.0.0",
                    "quellibor-cli.exe": ".".join((VERSION.split(".") + ["0"] * 4)[:4])}
WINDOWS_7 = "VersionNT >= 601"
USER_RUN_KEY = "HKCU\\" + RUN_KEY
USER_VERB_KEYS = ["HKCU\\" + SHELL_KEY + "\\" + verb for verb in VERB_KEYS]
DOWNGRADE_MESSAGE = ("A newer version of Quellibor is already installed, so this older version was not "
                     "installed. To go back to it, first remove Quellibor in Programs and Features.")


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, timeout=120, **kwargs)


def read_tables(package):
    """Every table as msidump writes it: {table: [row as {column: value}]}."""
    folder = tempfile.mkdtemp(prefix="quellibor-msidump-")
    try:
        done = run(["msidump", "--tables", "--directory", folder, package])
        if done.returncode:
            raise AssertionError("msidump failed: %s" % done.stderr.decode())
        tables = {}
        for path in glob.glob(os.path.join(folder, "*.idt")):
            with open(path, encoding="cp1252", newline="") as f:
                lines = f.read().split("\r\n")
            columns = lines[0].split("\t")
            name = lines[2].split("\t")[0]
            tables[name] = [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]
        return tables
    finally:
        shutil.rmtree(folder)


def rebuilt_package(work, name, version, readme, make_msi=MAKE_MSI):
    """A package of version from the files of the released one, its
    README.txt replaced, built as release.sh builds packages (by make_msi,
    from the package source beside it)."""
    unpacked = os.path.join(work, "unpacked-" + name)
    os.makedirs(unpacked)
    subprocess.run(["msiextract", "--directory", unpacked, MSI], check=True, capture_output=True)
    stage = os.path.join(unpacked, "Program Files", "Quellibor")
    with open(os.path.join(stage, "README.txt"), "w", newline="\r\n") as f:
        f.write(readme)
    icon = os.path.join(work, "Quellibor.ico")
    with open(icon, "wb") as f:
        f.write(run(["msiinfo", "extract", MSI, "Icon.Quellibor.ico"]).stdout)
    package = os.path.join(work, name)
    subprocess.run([sys.executable, make_msi, stage, icon, version, package], check=True)
    return package


def lower_version_package(work, make_msi=MAKE_MSI):
    """A package of LOWER_VERSION, its README.txt telling the version."""
    return rebuilt_package(work, "Quellibor-%s-x86.msi" % LOWER_VERSION, LOWER_VERSION,
                           "Quellibor %s\n" % LOWER_VERSION, make_msi)


def size_in_kb(files):
    """What Programs and Features shows as the size of these files."""
    return (sum(len(data) for data in files.values()) + 1023) // 1024


# The component AUTOIMMUNIZE installs, as versions before this one had it:
# the machine's policy, under the component code of then.
POLICY_COMPONENT = ('<Component Id="AutoImmunize" Guid="A51B9749-D105-4A31-A2FB-ED8CA46ADA65">\n'
                    '            <RegistryValue Root="HKLM" Key="Software\\Policies\\Xyr\\Quellibor" Name="AutoImmunize"')
AUTO_IMMUNIZE_COMPONENT = re.compile(r'<Component Id="AutoImmunize" Guid="[^"]*">\s*'
                                     r'<RegistryValue Root="HKLM" Key="[^"]*" Name="AutoImmunize"')


def policy_writing_package(work):
    """A package of LOWER_VERSION whose AUTOIMMUNIZE=1 writes the machine's
    AutoImmunize policy, as the versions before this one did."""
    folder = os.path.join(work, "policy-writing")
    os.makedirs(folder)
    shutil.copy(MAKE_MSI, folder)
    with open(os.path.join(os.path.dirname(MAKE_MSI), "quellibor.wxs"), encoding="utf-8") as f:
        source, count = AUTO_IMMUNIZE_COMPONENT.subn(lambda _: POLICY_COMPONENT, f.read())
    if count != 1:
        raise AssertionError("no component AutoImmunize with its value in quellibor.wxs")
    with open(os.path.join(folder, "quellibor.wxs"), "w", encoding="utf-8") as f:
        f.write(source)
    return lower_version_package(folder, os.path.join(folder, os.path.basename(MAKE_MSI)))


def tree(folder):
    """Every file below folder: {path with slashes: bytes}."""
    found = {}
    for parent, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(parent, name), "rb") as f:
                found[os.path.relpath(os.path.join(parent, name), folder).replace(os.sep, "/")] = f.read()
    return found


def zipped_files():
    with zipfile.ZipFile(ZIP) as archive:
        return {name: archive.read(name) for name in archive.namelist() if not name.endswith("/")}


class TableTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(MSI):
            raise AssertionError("%s is missing: run scripts/release.sh first" % MSI)
        cls.tables = read_tables(MSI)

    def rows(self, table, **match):
        return [row for row in self.tables.get(table, [])
                if all(row.get(column) == value for column, value in match.items())]

    def property(self, name):
        rows = self.rows("Property", Property=name)
        return rows[0]["Value"] if rows else None

    def test_product_version_upgrade_code_and_per_machine_install(self):
        for name, value in [("ProductName", "Quellibor"), ("ProductVersion", VERSION), ("Manufacturer", "Xyr"),
                            ("UpgradeCode", UPGRADE_CODE), ("ALLUSERS", "1")]:
            self.assertEqual(self.property(name), value, name)
        summary = run(["msiinfo", "suminfo", MSI]).stdout.decode()
        self.assertIn("Template: Intel;1033", summary)  # a 32-bit package
        self.assertEqual(os.path.basename(MSI), "Quellibor-%s-x86.msi" % VERSION)

    def test_a_package_is_made_with_its_temporary_files_on_another_file_system(self):
        # As where /tmp is a tmpfs: the package is built there, then put in its place.
        elsewhere = "/dev/shm"
        work = tempfile.mkdtemp(prefix="quellibor-tmpfs-", dir=os.getcwd())
        self.addCleanup(shutil.rmtree, work)
        if not os.path.isdir(elsewhere) or os.stat(elsewhere).st_dev == os.stat(work).st_dev:
            self.skipTest("no other file system for temporary files here")
        with unittest.mock.patch.dict(os.environ, {"TMPDIR": elsewhere}):
            package = rebuilt_package(work, "tmpfs-%s-x86.msi" % VERSION, VERSION, "Quellibor\n")
        self.assertEqual(read_tables(package)["Property"], read_tables(MSI)["Property"])

    def test_product_code_is_new_for_each_version_the_upgrade_code_stays(self):
        work = tempfile.mkdtemp(prefix="quellibor-lower-")
        self.addCleanup(shutil.rmtree, work)
        lower = read_tables(lower_version_package(work))
        codes = lambda tables: {row["Property"]: row["Value"] for row in tables["Property"]}
        new, old = codes(self.tables), codes(lower)
        self.assertEqual((old["ProductVersion"], old["UpgradeCode"]), (LOWER_VERSION, UPGRADE_CODE))
        self.assertRegex(new["ProductCode"], r"^\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}$")
        self.assertNotEqual(new["ProductCode"], old["ProductCode"])

    def test_files_are_those_of_the_zip_in_program_files_quellibor(self):
        directories = {row["Directory"]: row for row in self.tables["Directory"]}
        components = {row["Component"]: row for row in self.tables["Component"]}

        def path(row):
            """The file's path below [ProgramFilesFolder]Quellibor."""
            parts, folder = [row["FileName"]], directories[components[row["Component_"]]["Directory_"]]
            while folder["Directory"] != "INSTALLDIR":
                parts.insert(0, folder["DefaultDir"])
                folder = directories[folder["Directory_Parent"]]
            self.assertEqual((folder["DefaultDir"], folder["Directory_Parent"]), ("Quellibor", "ProgramFilesFolder"))
            return "/".join(parts)

        zipped = zipped_files()
        self.assertTrue(FILES <= set(zipped), sorted(zipped))
        sizes = {path(row): int(row["FileSize"]) for row in self.tables["File"]}
        self.assertEqual(sizes, {name: len(data) for name, data in zipped.items()})
        work = tempfile.mkdtemp(prefix="quellibor-msiextract-")
        self.addCleanup(shutil.rmtree, work)
        subprocess.run(["msiextract", "--directory", work, MSI], check=True, capture_output=True)
        self.assertEqual(tree(os.path.join(work, "Program Files", "Quellibor")), zipped)

    def test_each_program_carries_the_version_of_its_version_block(self):
        versions = {row["FileName"]: row["Version"] for row in self.tables["File"]}
        self.assertEqual({name: version for name, version in versions.items() if version}, PROGRAM_VERSIONS)
        # They are those of the programs' own version blocks (VS_FIXEDFILEINFO).
        work = tempfile.mkdtemp(prefix="quellibor-msiextract-")
        self.addCleanup(shutil.rmtree, work)
        subprocess.run(["msiextract", "--directory", work, MSI], check=True, capture_output=True)
        for name, version in PROGRAM_VERSIONS.items():
            with open(os.path.join(work, "Program Files", "Quellibor", name), "rb") as f:
                data = f.read()
            key = data.find("VS_VERSION_INFO\0".encode("utf-16-le"))
            self.assertGreater(key, 0, name)
            signature, _, high, low = struct.unpack_from("<4I", data, key - 6 + 40)
            self.assertEqual(signature, 0xFEEF04BD, name)
            self.assertEqual("%d.%d.%d.%d" % (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF), version, name)

    def test_launch_condition_refuses_windows_before_7(self):
        message, = [row["Description"] for row in self.rows("LaunchCondition", Condition=WINDOWS_7)]
        self.assertIn("Windows 7 or later", message)
        sequence = {row["Action"]: int(row["Sequence"]) for row in self.tables["InstallExecuteSequence"]}
        self.assertLess(sequence["LaunchConditions"], sequence["InstallInitialize"])

    def test_uninstall_entry_gets_the_install_folder_and_the_files_size(self):
        actions = {row["Action"]: row for row in self.tables["CustomAction"]}
        sequence = {row["Action"]: (int(row["Sequence"]), row["Condition"])
                    for row in self.tables["InstallExecuteSequence"]}
        location, = [row for row in actions.values() if row["Source"] == "ARPINSTALLLOCATION"]
        self.assertEqual(location["Target"], "[INSTALLDIR]")
        self.assertGreater(sequence[location["Action"]][0], sequence["CostFinalize"][0])
        self.assertLess(sequence[location["Action"]][0], sequence["RegisterProduct"][0])
        # Wine's msiexec writes 0; the package writes the size after it.
        written = [row for row in actions.values() if " /v EstimatedSize " in row["Target"]]
        self.assertEqual(len(written), 1, actions)
        self.assertIn(" /d %d " % size_in_kb(zipped_files()), written[0]["Target"])
        place, condition = sequence[written[0]["Action"]]
        self.assertLess(sequence["PublishProduct"][0], place)
        self.assertLess(place, sequence["InstallFinalize"][0])
        self.assertEqual(condition, 'NOT REMOVE~="ALL"')

    def test_start_menu_shortcut_starts_the_installed_program(self):
        shortcut, = self.tables["Shortcut"]
        self.assertEqual((shortcut["Name"], shortcut["Directory_"], shortcut["Target"], shortcut["WkDir"]),
                         ("Quellibor", "ProgramMenuFolder", "[#Quellibor.exe]", "INSTALLDIR"))
        self.assertEqual(self.rows("File", File="Quellibor.exe")[0]["FileName"], "Quellibor.exe")
        # Its icon is the one Programs and Features shows.
        self.assertEqual(shortcut["Icon_"], self.property("ARPPRODUCTICON"))
        self.assertTrue(self.rows("Icon", Name=shortcut["Icon_"]))

    def registry(self, key, name):
        rows = self.rows("Registry", Root=HKLM, Key=key, Name=name) or \
            self.rows("Registry", Root=HKLM, Key=key + "\\", Name=name)
        self.assertEqual(len(rows), 1, (key, name))
        return rows[0]

    def condition(self, row):
        return self.rows("Component", Component=row["Component_"])[0]["Condition"]

    def test_properties_write_their_values_only_when_given(self):
        default = self.registry(DEFAULTS_KEY, "AutoImmunize")
        logon = self.registry(RUN_KEY, "Quellibor")
        verbs = self.registry(SHELL_KEY + r"\Quellibor.Immunize\command", "")
        self.assertEqual((default["Value"], logon["Value"]), ("#1", '"[INSTALLDIR]Quellibor.exe" /tray'))
        for row, name, memory_name in [(default, "AUTOIMMUNIZE", "AutoImmunize"),
                                       (logon, "STARTATLOGON", "StartAtLogon"),
                                       (verbs, "EXPLORERMENU", "ExplorerMenu")]:
            # Given now, or given to the version being upgraded and not now:
            # a property that the package remembers, as AppSearch reads it.
            remembered = "INSTALLED_" + name
            self.assertEqual(self.condition(row), '%s="1" OR (NOT %s AND %s="1")' % (name, name, remembered))
            memory = self.registry(REMEMBERED_KEY, memory_name)
            self.assertEqual((memory["Value"], memory["Component_"]), ("1", row["Component_"]))
            search = self.rows("AppSearch", Property=remembered)[0]["Signature_"]
            locator = self.rows("RegLocator", Signature_=search)[0]
            self.assertEqual((locator["Root"], locator["Key"], locator["Name"]),
                             (HKLM, REMEMBERED_KEY, memory_name))
        # Nothing else installs only on a condition.
        self.assertEqual({row["Component"] for row in self.tables["Component"] if row["Condition"]},
                         {default["Component_"], logon["Component_"], verbs["Component_"]})

    def test_nothing_is_written_where_group_policy_writes(self):
        # Group Policy owns the key: a value of the package there would stay
        # when a policy is not configured, and go with the package when one is.
        under_policies = [(row["Root"], row["Key"], row["Name"]) for row in self.tables["Registry"]
                          if row["Key"].lower().startswith("software\\policies")]
        self.assertEqual(under_policies, [])

    def test_explorer_verbs_for_every_user_as_the_window_writes_them_for_one(self):
        component = self.registry(SHELL_KEY + r"\Quellibor.Immunize\command", "")["Component_"]
        for verb, (name_id, command) in VERB_KEYS.items():
            key = SHELL_KEY + "\\" + verb
            # The name is the program's string resource: the package's code page has no Chinese.
            expected = {(key, "MUIVerb"): "@[INSTALLDIR]Quellibor.exe,-" + name_id,
                        (key, "Icon"): "[INSTALLDIR]Quellibor.exe,0",
                        (key, "AppliesTo"): APPLIES_TO,
                        (key + r"\command", ""): '"[INSTALLDIR]Quellibor.exe" %s "%%1"' % command}
            for (value_key, name), value in expected.items():
                row = self.registry(value_key, name)
                self.assertEqual((row["Value"], row["Component_"]), (value, component), (value_key, name))
            # Each verb's key goes whole with the component.
            removed = self.rows("Registry", Root=HKLM, Key=key, Name="-")
            self.assertEqual([row["Component_"] for row in removed], [component], key)

    def test_event_source_of_the_application_log(self):
        message = self.registry(EVENT_SOURCE_KEY, "EventMessageFile")
        types = self.registry(EVENT_SOURCE_KEY, "TypesSupported")
        self.assertEqual((message["Value"], types["Value"]), ("#%[#Quellibor.exe]", "#7"))
        self.assertEqual(self.condition(message), "")
        # The key goes with the program.
        removed = self.rows("Registry", Root=HKLM, Key=EVENT_SOURCE_KEY, Name="-")
        self.assertEqual([row["Component_"] for row in removed], [message["Component_"]])

    def test_upgrade_table_replaces_older_versions_and_refuses_newer(self):
        rows = sorted((row["VersionMin"], row["VersionMax"], int(row["Attributes"]), row["ActionProperty"])
                      for row in self.tables["Upgrade"] if row["UpgradeCode"] == UPGRADE_CODE)
        only_detect, include_minimum, include_maximum = 2, 0x100, 0x200
        (low, high, older, older_property), (newer_min, _, newer, newer_property) = rows
        self.assertEqual((low, high, newer_min), ("", VERSION, VERSION))
        self.assertFalse(older & (only_detect | include_maximum))
        self.assertEqual(newer & (only_detect | include_minimum), only_detect)
        sequence = {row["Action"]: int(row["Sequence"]) for row in self.tables["InstallExecuteSequence"]}
        self.assertLess(sequence["FindRelatedProducts"], sequence["RemoveExistingProducts"])
        self.assertLess(sequence["InstallValidate"], sequence["RemoveExistingProducts"])
        self.assertLess(sequence["RemoveExistingProducts"], sequence["InstallFiles"])
        self.assertIn(older_property, self.property("SecureCustomProperties").split(";"))
        refused = self.rows("LaunchCondition", Condition="NOT " + newer_property)
        self.assertEqual([row["Description"] for row in refused], [DOWNGRADE_MESSAGE])


ERROR_INSTALL_FAILURE = 1603
DEFAULT_INSTALLDIR = "C:\\Program Files\\Quellibor\\"
OTHER_INSTALLDIR = "C:\\Tools\\Q\\"
PRODUCTS_KEY = r"HKLM\Software\Classes\Installer\Products"


def packed(code):
    """A product code as Windows Installer names its keys: each of the
    first three groups reversed, then each byte's two digits swapped."""
    digits = code.strip("{}").split("-")
    rest = "".join(digits[3:])
    return "".join(group[::-1] for group in digits[:3]) + "".join(rest[i + 1] + rest[i] for i in range(0, 16, 2))


class InstallTests(unittest.TestCase):
    """Each test starts with nothing installed and leaves nothing."""

    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(MSI):
            raise AssertionError("%s is missing: run scripts/release.sh first" % MSI)
        cls.prefix = os.environ["WINEPREFIX"]
        os.makedirs(os.environ["E2E_OUT"], exist_ok=True)
        cls.work = tempfile.mkdtemp(prefix="msi-", dir=os.environ["E2E_OUT"])
        cls.lower = lower_version_package(cls.work)
        cls.zipped = zipped_files()
        cls.icon = run(["msiinfo", "extract", MSI, "Icon.Quellibor.ico"]).stdout
        cls.logs = 0

    def setUp(self):
        # A test that fails half-way leaves nothing for the next one.
        for package in (MSI, self.lower):
            self.addCleanup(self.wine, "msiexec", "/x", self.windows(package), "/qn")

    def unix(self, path):
        drive, rest = path.split(":", 1)
        if drive.upper() != "C":
            raise AssertionError("not on C: %s" % path)
        return os.path.join(self.prefix, "drive_c", *[part for part in rest.split("\\") if part])

    def windows(self, path):
        return "Z:" + path.replace("/", "\\")

    def wine(self, *args):
        return run(["wine"] + list(args))

    def msiexec(self, *args):
        """msiexec with a verbose log; its exit code and the properties logged."""
        type(self).logs += 1
        log = os.path.join(self.work, "msiexec-%d.log" % self.logs)
        done = self.wine("msiexec", *args, "/qn", "/l*v", self.windows(log))
        with open(log, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        properties = dict(re.findall(r"^Property\(S\): (\w+) = (.*?)\r?$", text, re.M))
        return done.returncode, properties

    def install(self, package, *properties):
        code, logged = self.msiexec("/i", self.windows(package), *properties)
        self.assertEqual(code, 0, "msiexec /i %s %s" % (os.path.basename(package), " ".join(properties)))
        return logged

    def uninstall(self, package):
        code, _ = self.msiexec("/x", self.windows(package))
        self.assertEqual(code, 0, "msiexec /x %s" % os.path.basename(package))

    def values(self, key):
        """A key's values as reg shows them ({name: (type, data)}), None without the key."""
        done = self.wine("reg", "query", key)
        if done.returncode:
            return None
        found = {}
        for line in done.stdout.decode("utf-8", "replace").splitlines():
            parts = re.match(r"^    (.*?)    (REG_\w+)    ?(.*)$", line)
            if parts:
                found[parts.group(1)] = (parts.group(2), parts.group(3))
        return found

    def products(self):
        """The Programs and Features entries named Quellibor: {key: values}."""
        uninstall = r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall"
        done = self.wine("reg", "query", uninstall)
        keys = [line.strip() for line in done.stdout.decode("utf-8", "replace").splitlines()
                if line.lower().startswith(uninstall.lower() + "\\")]
        entries = {key: self.values(key) for key in keys}
        return {key: values for key, values in entries.items() if values.get("DisplayName", ("", ""))[1] == "Quellibor"}

    def assert_installed(self, logged, version, install_dir=DEFAULT_INSTALLDIR, files=None):
        self.assertEqual(logged["INSTALLDIR"], install_dir)
        folder = self.unix(install_dir)
        self.assertEqual(tree(folder), files or self.zipped)
        self.assertTrue(os.path.isfile(os.path.join(self.unix(logged["ProgramMenuFolder"]), "Quellibor.lnk")))
        (key, entry), = self.products().items()
        self.assertEqual(key.rsplit("\\", 1)[1], logged["ProductCode"])
        self.assertEqual((entry["DisplayVersion"][1], entry["Publisher"][1]), (version, "Xyr"))
        self.assertEqual(entry.get("InstallLocation"), ("REG_SZ", install_dir))
        self.assertEqual(entry.get("EstimatedSize"), ("REG_DWORD", hex(size_in_kb(files or self.zipped))))
        # Programs and Features shows the product's icon, which Windows
        # Installer keeps for it.
        published = self.values(PRODUCTS_KEY + "\\" + packed(logged["ProductCode"]))
        with open(self.unix(published["ProductIcon"][1]), "rb") as f:
            self.assertEqual(f.read(), self.icon)
        self.assertEqual(self.values("HKLM\\" + EVENT_SOURCE_KEY),
                         {"EventMessageFile": ("REG_EXPAND_SZ", logged["INSTALLDIR"] + "Quellibor.exe"),
                          "TypesSupported": ("REG_DWORD", "0x7")})
        return folder

    def assert_values(self, auto_immunize, start_at_logon, explorer_menu=False, policy=None):
        """What the package wrote for its properties; under Software\\Policies
        only what Group Policy wrote there (policy: its values, or None)."""
        self.assertEqual(self.values("HKLM\\" + POLICY_KEY), policy)
        defaults = self.values("HKLM\\" + DEFAULTS_KEY) or {}
        run_at_logon = self.values("HKLM\\" + RUN_KEY) or {}
        self.assertEqual(defaults.get("AutoImmunize"), ("REG_DWORD", "0x1") if auto_immunize else None)
        expected = ("REG_SZ", r'"C:\Program Files\Quellibor\Quellibor.exe" /tray') if start_at_logon else None
        self.assertEqual(run_at_logon.get("Quellibor"), expected)
        program = r"C:\Program Files\Quellibor\Quellibor.exe"
        for verb, (name_id, command) in VERB_KEYS.items():
            key = "HKLM\\" + SHELL_KEY + "\\" + verb
            if not explorer_menu:
                self.assertIsNone(self.values(key), key)
                continue
            self.assertEqual(self.values(key), {"MUIVerb": ("REG_SZ", "@%s,-%s" % (program, name_id)),
                                                "Icon": ("REG_SZ", program + ",0"),
                                                "AppliesTo": ("REG_SZ", APPLIES_TO)})
            self.assertEqual(list(self.values(key + r"\command").values()),
                             [("REG_SZ", '"%s" %s "%%1"' % (program, command))])

    def assert_nothing_left(self, logged):
        self.assertFalse(os.path.exists(self.unix(logged["INSTALLDIR"])), logged["INSTALLDIR"])
        self.assertFalse(os.path.exists(os.path.join(self.unix(logged["ProgramMenuFolder"]), "Quellibor.lnk")))
        self.assertEqual(self.products(), {})
        self.assertIsNone(self.values(PRODUCTS_KEY + "\\" + packed(logged["ProductCode"])))
        self.assert_values(False, False)
        for key in (EVENT_SOURCE_KEY, REMEMBERED_KEY, DEFAULTS_KEY, POLICY_KEY):
            self.assertIsNone(self.values("HKLM\\" + key), key)

    def probe(self, command):
        return run(["wine", os.environ["PROBE_EXE"], command, "Quellibor"])

    def window(self):
        try:
            form = json.loads(self.probe("state").stdout.decode("utf-8")).get("form")
        except ValueError:
            return False
        return bool(form and form["visible"])

    def wait_for(self, condition, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if condition():
                return True
            time.sleep(0.3)
        return False

    def test_install_with_every_property_and_uninstall_leaves_nothing(self):
        logged = self.install(MSI, "AUTOIMMUNIZE=1", "STARTATLOGON=1", "EXPLORERMENU=1")
        self.assertEqual(logged["ALLUSERS"], "1")
        self.assert_installed(logged, VERSION)
        self.assert_values(True, True, True)
        # The program that the Start menu's shortcut starts is the installed one.
        shortcut = os.path.join(self.unix(logged["ProgramMenuFolder"]), "Quellibor.lnk")
        subprocess.Popen(["wine", "start", "/unix", shortcut], stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.assertTrue(self.wait_for(self.window), "no window of the installed Quellibor.exe")
        finally:
            self.probe("close")
            self.assertTrue(self.wait_for(lambda: not self.window()), "the window did not close")
        # The user's own settings stay when the package goes.
        self.wine("reg", "add", USER_KEY, "/v", "AutoImmunize", "/t", "REG_DWORD", "/d", "1", "/f")
        self.uninstall(MSI)
        self.assert_nothing_left(logged)
        self.assertEqual(self.values(USER_KEY), {"AutoImmunize": ("REG_DWORD", "0x1")})
        self.wine("reg", "delete", USER_KEY, "/f")

    def test_plain_install_writes_neither_value(self):
        logged = self.install(MSI)
        self.assert_installed(logged, VERSION)
        self.assert_values(False, False)
        # It remembers the folder alone.
        self.assertEqual(self.values("HKLM\\" + REMEMBERED_KEY), {"InstallDir": ("REG_SZ", DEFAULT_INSTALLDIR)})
        self.uninstall(MSI)
        self.assert_nothing_left(logged)

    def test_a_policy_that_group_policy_set_stays_through_install_and_uninstall(self):
        # Group Policy's AutoImmunize disabled, before the package comes.
        self.addCleanup(self.wine, "reg", "delete", r"HKLM\Software\Policies\Xyr", "/f")
        self.wine("reg", "add", "HKLM\\" + POLICY_KEY, "/v", "AutoImmunize", "/t", "REG_DWORD", "/d", "0", "/f")
        group_policy = {"AutoImmunize": ("REG_DWORD", "0x0")}
        logged = self.install(MSI, "AUTOIMMUNIZE=1")
        self.assert_values(True, False, policy=group_policy)
        self.uninstall(MSI)
        self.assert_values(False, False, policy=group_policy)
        self.wine("reg", "delete", r"HKLM\Software\Policies\Xyr", "/f")
        self.assert_nothing_left(logged)

    def test_upgrade_from_a_version_that_wrote_the_policy_makes_it_the_machine_default(self):
        older = policy_writing_package(self.work)
        self.addCleanup(self.wine, "msiexec", "/x", self.windows(older), "/qn")
        self.install(older, "AUTOIMMUNIZE=1")
        self.assert_values(False, False, policy={"AutoImmunize": ("REG_DWORD", "0x1")})
        # The older package's uninstall, part of the upgrade, takes its
        # policy away; the remembered property now writes the machine default.
        logged = self.install(MSI)
        self.assert_installed(logged, VERSION)
        self.assert_values(True, False)
        self.uninstall(MSI)
        self.assert_nothing_left(logged)

    def test_upgrade_replaces_the_lower_version_keeping_properties_not_given_again(self):
        older = self.install(self.lower, "AUTOIMMUNIZE=1", "STARTATLOGON=1")
        folder = self.unix(older["INSTALLDIR"])
        with open(os.path.join(folder, "README.txt"), "rb") as f:
            self.assertEqual(f.read(), b"Quellibor 0.9\r\n")
        self.assert_values(True, True)
        # STARTATLOGON given again as 0 goes; AUTOIMMUNIZE, not given, stays.
        logged = self.install(MSI, "STARTATLOGON=0")
        self.assertNotEqual(logged["ProductCode"], older["ProductCode"])
        self.assert_installed(logged, VERSION)  # one entry, the new files
        self.assert_values(True, False)
        # The lower version is refused now, and changes nothing.
        code, _ = self.msiexec("/i", self.windows(self.lower))
        self.assertEqual(code, ERROR_INSTALL_FAILURE & 0xFF)  # as Wine passes it to Unix
        self.assert_installed(logged, VERSION)
        self.assert_values(True, False)
        self.uninstall(MSI)
        self.assert_nothing_left(logged)

    def test_install_into_another_folder_and_uninstall_from_there(self):
        logged = self.install(MSI, "INSTALLDIR=" + OTHER_INSTALLDIR, "STARTATLOGON=1")
        self.assert_installed(logged, VERSION, OTHER_INSTALLDIR)
        self.assertEqual(self.values("HKLM\\" + RUN_KEY).get("Quellibor"),
                         ("REG_SZ", '"%sQuellibor.exe" /tray' % OTHER_INSTALLDIR))
        self.assertFalse(os.path.exists(self.unix(DEFAULT_INSTALLDIR)))
        self.uninstall(MSI)
        self.assert_nothing_left(logged)
        # An upgrade without the property installs in the same folder.
        self.install(self.lower, "INSTALLDIR=" + OTHER_INSTALLDIR)
        upgraded = self.install(MSI)
        self.assert_installed(upgraded, VERSION, OTHER_INSTALLDIR)
        self.uninstall(MSI)
        self.assert_nothing_left(upgraded)

    def user_commands(self):
        """The installing user's own Run value and verbs' commands, None for each missing."""
        run_value = (self.values(USER_RUN_KEY) or {}).get("Quellibor")
        verbs = [self.values(key + r"\command") for key in USER_VERB_KEYS]
        return [run_value] + [list(values.values())[0] if values else None for values in verbs]

    def set_user_commands(self, run_program, immunize_program, repair_program):
        self.wine("reg", "add", USER_RUN_KEY, "/v", "Quellibor", "/d", '"%s" /tray' % run_program, "/f")
        for key, program, command in zip(USER_VERB_KEYS, (immunize_program, repair_program), ("/immunize", "/repair")):
            self.wine("reg", "add", key, "/v", "Icon", "/d", program + ",0", "/f")
            self.wine("reg", "add", key + r"\command", "/ve", "/d", '"%s" %s "%%1"' % (program, command), "/f")

    def test_uninstall_removes_the_users_own_entries_that_start_the_installed_program(self):
        installed = OTHER_INSTALLDIR + "Quellibor.exe"
        other_copy = r"D:\Tools\Q\Quellibor.exe"
        # Each entry naming the installed program, as the window writes it
        # (the path in another case too), or another copy (in a folder of
        # the same name elsewhere, or a program whose name only begins the
        # same): only the first go.
        cases = [(installed, installed.lower(), other_copy),
                 (other_copy, OTHER_INSTALLDIR + "Quellibor.exe2", installed)]
        self.addCleanup(self.wine, "reg", "delete", USER_RUN_KEY, "/v", "Quellibor", "/f")
        for key in USER_VERB_KEYS:
            self.addCleanup(self.wine, "reg", "delete", key, "/f")
        for programs in cases:
            with self.subTest(programs=programs):
                logged = self.install(MSI, "INSTALLDIR=" + OTHER_INSTALLDIR)
                self.set_user_commands(*programs)
                written = self.user_commands()
                self.uninstall(MSI)
                expected = [None if program.lower() == installed.lower() else command
                            for program, command in zip(programs, written)]
                self.assertEqual(self.user_commands(), expected)
                for key, program in zip(USER_VERB_KEYS, programs[1:]):
                    # A verb that goes goes whole; one that stays keeps its values.
                    removed = program.lower() == installed.lower()
                    self.assertEqual(self.values(key) is None, removed, key)
                self.assert_nothing_left(logged)

    def test_upgrade_keeps_the_users_own_entries(self):
        program = DEFAULT_INSTALLDIR + "Quellibor.exe"
        self.addCleanup(self.wine, "reg", "delete", USER_RUN_KEY, "/v", "Quellibor", "/f")
        for key in USER_VERB_KEYS:
            self.addCleanup(self.wine, "reg", "delete", key, "/f")
        self.install(self.lower)
        self.set_user_commands(program, program, program)
        written = self.user_commands()
        logged = self.install(MSI)
        self.assert_installed(logged, VERSION)
        self.assertEqual(self.user_commands(), written)
        self.uninstall(MSI)
        self.assertEqual(self.user_commands(), [None, None, None])

    def test_same_version_rebuild_replaces_the_files_only_when_reinstalled(self):
        rebuilt = rebuilt_package(self.work, "rebuilt-%s-x86.msi" % VERSION, VERSION, "Quellibor rebuilt\n")
        files = dict(self.zipped, **{"README.txt": b"Quellibor rebuilt\r\n"})
        logged = self.install(MSI)
        # Installed again as a new version would be: it succeeds and
        # changes nothing, since the product is installed already.
        self.install(rebuilt)
        self.assert_installed(logged, VERSION)
        # Reinstalled from the rebuilt package, every file replaced.
        again = self.install(rebuilt, "REINSTALL=ALL", "REINSTALLMODE=vamus")
        self.assertEqual(again["ProductCode"], logged["ProductCode"])
        self.assert_installed(again, VERSION, files=files)
        self.uninstall(rebuilt)
        self.assert_nothing_left(logged)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
