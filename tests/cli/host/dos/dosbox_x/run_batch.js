// Runs RUN.BAT of a folder in DOSBox-X (the WebAssembly build of the
// `emulators` package, headless under node) as a given processor, and copies
// every file of the drive back out once the batch has written DONE.TXT.
//   node run_batch.js CPUTYPE IN_FOLDER OUT_FOLDER [SECONDS]
// CPUTYPE is DOSBox-X's: 8086, 286, 386, auto. A machine that hangs never
// writes DONE.TXT: after SECONDS (30) the run ends with status 2.
"use strict";
const fs = require("fs");
const path = require("path");

const [cputype, inFolder, outFolder, seconds = "30"] = process.argv.slice(2);
if (!cputype || !inFolder || !outFolder) {
    console.error("usage: node run_batch.js CPUTYPE IN_FOLDER OUT_FOLDER [SECONDS]");
    process.exit(64);
}

// CRC-32 of the zip format, for stored (uncompressed) entries.
const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

// One zip of stored entries: the emulator takes the drive whole this way, and
// each file exactly (files handed over one by one arrive padded).
function zipOf(entries) {
    const locals = [], centrals = [];
    let offset = 0;
    for (const { name, bytes } of entries) {
        const nameBytes = Buffer.from(name, "latin1");
        const crc = crc32(bytes);
        const local = Buffer.alloc(30);
        local.writeUInt32LE(0x04034b50, 0);
        local.writeUInt16LE(10, 4);
        local.writeUInt32LE(crc, 14);
        local.writeUInt32LE(bytes.length, 18);
        local.writeUInt32LE(bytes.length, 22);
        local.writeUInt16LE(nameBytes.length, 26);
        const central = Buffer.alloc(46);
        central.writeUInt32LE(0x02014b50, 0);
        central.writeUInt16LE(20, 4);
        central.writeUInt16LE(10, 6);
        central.writeUInt32LE(crc, 16);
        central.writeUInt32LE(bytes.length, 20);
        central.writeUInt32LE(bytes.length, 24);
        central.writeUInt16LE(nameBytes.length, 28);
        central.writeUInt32LE(offset, 42);
        locals.push(local, nameBytes, bytes);
        centrals.push(central, nameBytes);
        offset += local.length + nameBytes.length + bytes.length;
    }
    const centralSize = centrals.reduce((n, b) => n + b.length, 0);
    const end = Buffer.alloc(22);
    end.writeUInt32LE(0x06054b50, 0);
    end.writeUInt16LE(entries.length, 8);
    end.writeUInt16LE(entries.length, 10);
    end.writeUInt32LE(centralSize, 12);
    end.writeUInt32LE(offset, 16);
    return new Uint8Array(Buffer.concat([...locals, ...centrals, end]));
}

function filesUnder(folder, prefix = "") {
    const found = [];
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
        const full = path.join(folder, entry.name);
        if (entry.isDirectory()) found.push(...filesUnder(full, prefix + entry.name + "/"));
        else found.push({ name: prefix + entry.name, bytes: fs.readFileSync(full) });
    }
    return found;
}

function namesIn(node, prefix = "") {
    const names = [];
    for (const child of node.nodes || []) {
        const name = prefix + child.name;
        if (child.nodes) names.push(...namesIn(child, name + "/"));
        else names.push(name);
    }
    return names;
}

const config = `[cpu]
cputype=${cputype}
core=normal
cycles=max
[autoexec]
mount c .
mount d .
c:
RUN.BAT
`;

async function main() {
    require("emulators");
    const emulators = globalThis.emulators;
    emulators.pathPrefix = path.join(path.dirname(require.resolve("emulators")), "/");
    const entries = filesUnder(inFolder).filter((e) => !e.name.startsWith(".jsdos/"));
    entries.push({ name: ".jsdos/dosbox.conf", bytes: Buffer.from(config) });
    const ci = await emulators.dosboxXNode([zipOf(entries)]);
    const deadline = Date.now() + Number(seconds) * 1000;
    let done = false;
    while (!done && Date.now() < deadline) {
        await new Promise((resolve) => setTimeout(resolve, 200));
        done = namesIn(await ci.fsTree()).some((n) => n.toUpperCase() === "DONE.TXT");
    }
    if (done) {
        fs.mkdirSync(outFolder, { recursive: true });
        for (const name of namesIn(await ci.fsTree())) {
            if (name.startsWith(".jsdos/")) continue;
            const to = path.join(outFolder, name);
            fs.mkdirSync(path.dirname(to), { recursive: true });
            fs.writeFileSync(to, await ci.fsReadFile(name));
        }
    }
    await ci.exit();
    if (!done) {
        console.error(`DOSBox-X as a ${cputype}: no DONE.TXT after ${seconds} s (the machine hangs)`);
        process.exit(2);
    }
    process.exit(0);
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
