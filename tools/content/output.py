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
