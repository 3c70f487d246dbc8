"""The board's side of synchronet_session.py: the board's own jsexec, a
caller's user record, glymora's run with --bbs-dir and the lines its
report asks for, test doors, and the recycle that makes the running board
read its configuration again."""
import os
import shutil
import socket
import subprocess
import tempfile
import time

USER = """var u;
for (var n = 1; n <= system.lastuser && !u; n++)
	if (new User(n).alias.toLowerCase() == argv[0].toLowerCase()) u = new User(n);
if (argv.length > 1) {
	u.command_shell = argv[1];
	u.settings = Number(argv[2]);
	u.security.exemptions = Number(argv[3]);
}
print(u.command_shell + " " + (u.settings >>> 0) + " " + (u.security.exemptions >>> 0));"""
USER_MOUSE = 1 << 31  # exec/load/userdefs.js:35
UFLAG_L = 1 << 11  # userdefs.js:82: no limit of logons a day (src/sbbs3/logon.cpp:309-310)

# The board's test doors: each an external program of the GAMES section as
# SCFG writes one into ctrl/xtrn.ini (src/sbbs3/scfgsave.c:1080-1094), run
# by the board's JavaScript (a command line "?script", src/sbbs3/exec.cpp:
# 578-593) that says which code ran and ends.
DOOR_JS = 'writeln("Glymora test door " + argv[0] + ": it ran.");\n'


class Board:
    def __init__(self, folder, port, glymora):
        self.folder, self.port, self.glymora = folder, port, glymora
        self.ctrl, self.mods = os.path.join(folder, "ctrl"), os.path.join(folder, "mods")
        self.art_dir = os.path.join(self.mods, "text", "menu", "glymora")

    def jsexec(self, script, *args):
        """A script run by the board's jsexec, with its configuration."""
        with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as f:
            f.write(script)
        try:
            run = subprocess.run([os.path.join(self.folder, "exec", "jsexec"), "-n",
                                  "-c" + self.ctrl, f.name, *args], capture_output=True,
                                 text=True, cwd=os.path.join(self.folder, "exec"))
        finally:
            os.remove(f.name)
        if run.returncode != 0:
            raise RuntimeError("jsexec: " + run.stdout + run.stderr)
        return run.stdout.strip()

    def user(self, alias, change=()):
        """The user's shell, settings and exemptions as the record holds
        them, after setting them to `change` when given."""
        shell, settings, exemptions = self.jsexec(USER, alias, *map(str, change)).split()
        return shell, int(settings), int(exemptions)

    def clear(self, names):
        """glymora's art and the shells of `names` gone: glymora leaves
        alone what is there already."""
        for name in os.listdir(self.art_dir) if os.path.isdir(self.art_dir) else []:
            os.remove(os.path.join(self.art_dir, name))
        for name in names:
            if os.path.exists(os.path.join(self.mods, name.lower() + ".js")):
                os.remove(os.path.join(self.mods, name.lower() + ".js"))

    def install(self, source, names, *options):
        """The guide's --bbs-dir run on the menus `names` of the folder
        `source`: the art into glymora's folder under mods/text/menu/, the
        shells into mods/. Returns the run, whose report gives the lines to
        add to ctrl/main.ini."""
        scratch = tempfile.mkdtemp()
        for name in names:
            for ext in (".DAT", ".KEYS"):
                if os.path.exists(os.path.join(source, name + ext)):
                    shutil.copy(os.path.join(source, name + ext), scratch)
        self.clear(names)
        run = subprocess.run([self.glymora, "--board", "synchronet", "--bbs-dir", self.folder,
                              *options] + [n + ".DAT" for n in names], cwd=scratch,
                             capture_output=True, text=True, stdin=subprocess.DEVNULL)
        shutil.rmtree(scratch)
        return run

    def install_by_hand(self, source, name):
        """The guide's steps by hand: the art written into glymora's folder,
        the shell moved from there to mods/."""
        self.clear([name])
        run = subprocess.run([self.glymora, "-q", "--board", "synchronet", "-o", self.art_dir,
                              name + ".DAT"], cwd=source, capture_output=True, text=True)
        shell = name.lower() + ".js"
        if os.path.exists(os.path.join(self.art_dir, shell)):
            shutil.move(os.path.join(self.art_dir, shell), os.path.join(self.mods, shell))
        return run

    def recycle(self):
        """The board reads its configuration again, as after SCFG saves it:
        it sees the semaphore within seconds, recycles once no node is in
        use, and listens again, which can wait a minute for the port's last
        connections to close (seen here: "ERROR 98 binding", retried every
        15 seconds)."""
        path = os.path.join(self.ctrl, "recycle")
        open(path, "a").close()
        os.utime(path)
        time.sleep(6)
        end = time.time() + 180
        while time.time() < end:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=2).close()
                return True
            except OSError:
                time.sleep(2)
        return False


def shell_lines(report):
    """The section the run's report says to add to ctrl/main.ini: its
    lines indented under the step that names it."""
    lines = report.split("\n")
    out = []
    for k in [k for k, line in enumerate(lines) if line.strip().startswith("[shell:")]:
        indent = len(lines[k]) - len(lines[k].lstrip())
        out.append(lines[k].strip())
        for line in lines[k + 1:]:
            if len(line) - len(line.lstrip()) < indent or not line.strip():
                break
            out.append(line[indent:])
    return out


def door_sections(codes, script):
    """ctrl/xtrn.ini's sections for a test door of each code."""
    text = ""
    for code in codes:
        text += (f"[prog:GAMES:{code}]\n\tname=Glymora test {code}\n\tars=\n\texecution_ars=\n"
                 f"\ttype=0\n\tsettings=0\n\tevent=0\n\tcost=0\n\tcmd=?{script} {code}\n"
                 f"\tclean_cmd=\n\tstartup_dir={os.path.dirname(script)}/\n\ttextra=0\n"
                 f"\tmax_time=0\n\tmax_inactivity=0\n")
    return text
