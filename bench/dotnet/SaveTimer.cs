// Times .NET's own BinaryFormatter on a save record, for SaveBench to set our codec against.
//   SaveTimer.exe SAVE
// reads the record from SAVE (so both sides work on the same one), then serialises and
// deserialises it in memory, and prints the median of several timed runs, in seconds a call:
//   serialize SECONDS
//   deserialize SECONDS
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
        for (int i = 0; i < 200; i++) step();  // the JIT and the caches first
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
        if (args.Length != 1)
        {
            Console.Error.WriteLine("usage: SaveTimer.exe SAVE");
            return 2;
        }
        byte[] file = File.ReadAllBytes(args[0]);
        var formatter = new BinaryFormatter();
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
        Console.WriteLine("serialize " + serialize.ToString("R"));
        Console.WriteLine("deserialize " + deserialize.ToString("R"));
        return 0;
    }
}
