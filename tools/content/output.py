"""Writing generated files: untouched when the bytes are the same, atomic otherwise."""
import os


def write_if_changed(file, data):
    try:
        with open(file, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(file), exist_ok=True)
    tmp = file + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, file)


def write_owned(out, files, folders):
    """Writes {relative path: bytes} under `out`; the folders are the writer's alone, so a file an
    earlier run left there and this one did not write is removed."""
    for rel, data in sorted(files.items()):
        write_if_changed(os.path.join(out, rel), data)
    for folder in folders:
        for root, _, names in os.walk(os.path.join(out, folder)):
            for n in names:
                rel = os.path.relpath(os.path.join(root, n), out).replace(os.sep, "/")
                if rel not in files:
                    os.remove(os.path.join(root, n))
