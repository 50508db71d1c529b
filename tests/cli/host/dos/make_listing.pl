# Writes a listing of about SIZE_MB million bytes, the same every time: groups
# of 8.3 names under directory lines, CR LF, some blank lines.
#   perl make_listing.pl SIZE_MB
use strict;
binmode STDOUT;
my $target = ($ARGV[0] || 1) * 1000000;
my $state = 12345;
sub below { $state = ($state * 1103515245 + 12345) % 2147483648; return int($state / 65536) % $_[0]; }
my @chars = split //, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
my @extensions = ("EXE", "COM", "TXT", "DOC", "ZIP", "ARC", "BAT", "SYS", "C", "");
sub name { my $n = 1 + below($_[0]); return join "", map { $chars[below(scalar @chars)] } 1 .. $n; }
my $written = 0;
while ($written < $target) {
    my $group = chr(ord("C") + below(3)) . ":";
    $group .= "\\" . name(8) for 1 .. 1 + below(4);
    $group .= "\\" if below(4) == 0;
    $group .= "\r\n";
    for (1 .. 5 + below(36)) {
        my $extension = $extensions[below(scalar @extensions)];
        $group .= name(8) . ($extension eq "" ? "" : ".$extension") . "\r\n";
    }
    $group .= "\r\n" if below(3) == 0;
    print $group;
    $written += length $group;
}
