// Times .NET's own BinaryFormatter on save records, for SaveBench to set our codec against.
//   SaveTimer.exe SAVE...
// reads each record from its SAVE file (so both sides work on the same one), then serialises
// and deserialises it in memory, and prints the median of several timed runs, in seconds a
// call, under the file's name without its extension (NAME):
//   serialize/NAME SECONDS
//   deserialize/NAME SECONDS
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class SaveTimer
{
    const int Runs = 7;

    // Seconds per call of `step`, the median of the runs, each long enough to read the clock well.
    static double Time(Action step)
    {
        // The JIT and the caches first: 200 calls, or half a second of a big record's.
        var warm = Stopwatch.StartNew();
        for (int i = 0; i < 200 && warm.Elapsed.TotalSeconds < 0.5; i++) step();
        int calls = 1;
        for (;;)
        {
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < calls; i++) step();
            if (clock.Elapsed.TotalSeconds > 0.05) break;
            calls *= 2;
        }
        var runs = new List<double>();
        for (int r = 0; r < Runs; r++)
        {
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < calls; i++) step();
            runs.Add(clock.Elapsed.TotalSeconds / calls);
        }
        runs.Sort();
        return runs[Runs / 2];
    }

    public static int Main(string[] args)
    {
        if (args.Length == 0)
        {
            Console.Error.WriteLine("usage: SaveTimer.exe SAVE...");
            return 2;
        }
        var formatter = new BinaryFormatter();
        foreach (string path in args)
        {
            string name = Path.GetFileNameWithoutExtension(path);
            byte[] file = File.ReadAllBytes(path);
            var data = (SaveData)formatter.Deserialize(new MemoryStream(file));
            var buffer = new MemoryStream(file.Length * 2);
            double serialize = Time(() =>
            {
                buffer.SetLength(0);
                formatter.Serialize(buffer, data);
            });
            object back = null;
            double deserialize = Time(() => { back = formatter.Deserialize(new MemoryStream(file)); });
            if (!(back is SaveData)) return 1;
            Console.WriteLine("serialize/" + name + " " + serialize.ToString("R"));
            Console.WriteLine("deserialize/" + name + " " + deserialize.ToString("R"));
        }
        return 0;
    }
}
