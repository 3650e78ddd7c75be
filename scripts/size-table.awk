# Reads a GNU ld link map of a Windows program and prints the bytes each origin brings into the file: the
# program's own code and data, libjpeg, the C++ runtime, the C runtime (MinGW start-up, libgcc, CRT glue),
# import stubs of the system DLLs, and the resources. Run as: awk -v file_size=N -f size-table.awk prog.map
function hex(text,    i, value) {
  value = 0
  text = tolower(substr(text, 3))
  for (i = 1; i <= length(text); ++i) value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
  return value
}
function origin(path) {
  if (path ~ /\.res$|\.rc\.|\.rsrc/) return "resources"
  if (path ~ /libjpeg\.a/) return "libjpeg"
  if (path ~ /libstdc\+\+|libsupc\+\+/) return "C++ runtime"
  if (path ~ /lib(kernel32|user32|gdi32|shell32|advapi32|comdlg32|msvcrt|ole32|ucrt.*|api-ms.*)\.a/) {
    if (current == ".idata") return "DLL imports"
  }
  if (path ~ /crt2\.o|crtbegin|crtend|libgcc|libmingw|libmsvcrt|libmoldname|libwinpthread|libpthread|\/lib\//) return "C runtime"
  return "program"
}
function add(path, size) {
  if (current == "" || current ~ /^\.(bss|debug)/ || current ~ /^\/[0-9]/) return
  if (path == "dll") return # the linker's own relocations ("dll stuff"): counted with the headers
  bytes[origin(path)] += size
}
/^Linker script and memory map/ { mapped = 1; next }
!mapped { next }
/^\.[^ ]+/ { current = $1; pending = ""; next }
/^ [^ *]+$/ { pending = $1; next }
/^ [^ *][^ ]* +0x[0-9a-f]+ +0x[0-9a-f]+ +[^ ]/ { add($4, hex($3)); pending = ""; next }
/^ +0x[0-9a-f]+ +0x[0-9a-f]+ +[^ ]/ { if (pending != "") add($3, hex($2)); pending = ""; next }
END {
  total = 0
  n = split("program,libjpeg,C++ runtime,C runtime,DLL imports,resources", order, ",")
  for (i = 1; i <= n; ++i) {
    printf "    %-34s %9d bytes\n", order[i], bytes[order[i]]
    total += bytes[order[i]]
  }
  if (file_size > 0) printf "    %-34s %9d bytes\n", "headers, alignment, relocations", file_size - total
}
