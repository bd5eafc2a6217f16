// The .NET peer of the save-file interoperability test.
//   Interop.exe defaults OUT        writes a new SaveData
//   Interop.exe write DUMP OUT      writes a SaveData filled from a dump
//   Interop.exe dump SAVE OUT       reads a save file and writes its dump
// A dump has one line per field, in declaration order: name, then the value (bools as 0/1,
// floats as their bit pattern, enums as their number, dictionary keys as UTF-8 in hex).
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class Interop
{
    static FieldInfo[] Fields()
    {
        return typeof(SaveData).GetFields(BindingFlags.Public | BindingFlags.Instance);
    }

    static string Bits(float f)
    {
        return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString();
    }

    static float FromBits(string s)
    {
        return BitConverter.ToSingle(BitConverter.GetBytes(UInt32.Parse(s)), 0);
    }

    static string Hex(string s)
    {
        return BitConverter.ToString(Encoding.UTF8.GetBytes(s)).Replace("-", "");
    }

    static string FromHex(string hex)
    {
        var bytes = new byte[hex.Length / 2];
        for (int i = 0; i < bytes.Length; i++) bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
        return Encoding.UTF8.GetString(bytes);
    }

    static string Dump(SaveData data)
    {
        var text = new StringBuilder();
        foreach (FieldInfo field in Fields())
        {
            object value = field.GetValue(data);
            text.Append(field.Name);
            if (value is bool) text.Append(' ').Append((bool)value ? "1" : "0");
            else if (value is float) text.Append(' ').Append(Bits((float)value));
            else if (value is int) text.Append(' ').Append((int)value);
            else if (value is LanguageChange) text.Append(' ').Append((int)(LanguageChange)value);
            else if (value is SerializableVector2)
            {
                var v = (SerializableVector2)value;
                text.Append(' ').Append(Bits(v.playerX)).Append(' ').Append(Bits(v.playerY));
            }
            else if (value is Dictionary<string, bool>)
            {
                var d = (Dictionary<string, bool>)value;
                text.Append(' ').Append(d.Count);
                foreach (KeyValuePair<string, bool> pair in d)
                    text.Append(' ').Append(Hex(pair.Key)).Append(' ').Append(pair.Value ? "1" : "0");
            }
            else throw new Exception("unexpected field type of " + field.Name);
            text.Append('\n');
        }
        return text.ToString();
    }

    static SaveData FromDump(string path)
    {
        var data = new SaveData();
        var fields = new Dictionary<string, FieldInfo>();
        foreach (FieldInfo field in Fields()) fields[field.Name] = field;
        foreach (string line in File.ReadAllLines(path))
        {
            if (line.Length == 0) continue;
            string[] p = line.Split(' ');
            FieldInfo field = fields[p[0]];
            Type t = field.FieldType;
            if (t == typeof(bool)) field.SetValue(data, p[1] == "1");
            else if (t == typeof(float)) field.SetValue(data, FromBits(p[1]));
            else if (t == typeof(int)) field.SetValue(data, Int32.Parse(p[1]));
            else if (t == typeof(LanguageChange)) field.SetValue(data, (LanguageChange)Int32.Parse(p[1]));
            else if (t == typeof(SerializableVector2))
                field.SetValue(data, new SerializableVector2(FromBits(p[1]), FromBits(p[2])));
            else
            {
                var d = new Dictionary<string, bool>();
                int n = Int32.Parse(p[1]);
                for (int i = 0; i < n; i++) d.Add(FromHex(p[2 + 2 * i]), p[3 + 2 * i] == "1");
                field.SetValue(data, d);
            }
        }
        return data;
    }

    static void Write(SaveData data, string path)
    {
        using (var stream = File.Create(path)) new BinaryFormatter().Serialize(stream, data);
    }

    public static int Main(string[] args)
    {
        try
        {
            if (args.Length == 2 && args[0] == "defaults") Write(new SaveData(), args[1]);
            else if (args.Length == 3 && args[0] == "write") Write(FromDump(args[1]), args[2]);
            else if (args.Length == 3 && args[0] == "dump")
            {
                object graph;
                using (var stream = File.OpenRead(args[1])) graph = new BinaryFormatter().Deserialize(stream);
                File.WriteAllText(args[2], Dump((SaveData)graph));
            }
            else
            {
                Console.Error.WriteLine("usage: Interop.exe defaults OUT | write DUMP OUT | dump SAVE OUT");
                return 2;
            }
            return 0;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(e.ToString());
            return 1;
        }
    }
}
