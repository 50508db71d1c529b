# The path-list conversion in perl, for comparison (see paths.awk).
binmode STDIN;
binmode STDOUT;
my $prefix = "";
while (<STDIN>) {
    my $stop = s/\x1a.*//s;
    tr/\r//d;
    chomp;
    if (length >= 2) {
        if (/\\/) { $prefix = $_; $prefix .= "\\" unless /\\$/; }
        else { print "$prefix$_\r\n"; }
    }
    last if $stop;
}
