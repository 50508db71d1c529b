# The path-list conversion in awk, for comparison: drop CR, stop at Ctrl-Z,
# skip lines under 2 characters, a line with a backslash sets the prefix,
# any other line is written as prefix + name + CR LF.
{
    if ((z = index($0, "\032")) > 0) { $0 = substr($0, 1, z - 1); stop = 1 }
    gsub(/\r/, "")
    if (length($0) >= 2) {
        if (index($0, "\\")) {
            prefix = $0
            if (substr(prefix, length(prefix)) != "\\") prefix = prefix "\\"
        } else {
            printf "%s%s\r\n", prefix, $0
        }
    }
    if (stop) exit
}
