// Formats every case of a case file with String.Format and the invariant culture, so that the
// C++ formatter can be compared with the runtime it follows.
//
// Usage: mono FormatPeer.exe CASES OUTPUT
// CASES holds one case per line: the format, then each argument as type:value, separated by
// tabs (the C++ test writes it with ranges already expanded, comments and blank lines gone).
// OUTPUT gets one line per case: the bits of every floating-point argument as read (comma-
// separated hex, so both sides can prove they format the same value), a tab, then "=" and the
// result, or "!" and the exception's type name.
using System;
using System.Globalization;
using System.IO;
using System.Text;

sealed class TextObject {
  readonly string text;
  public TextObject(string text) { this.text = text; }
  public override string ToString() { return text; }
}

static class FormatPeer {
  static readonly CultureInfo Invariant = CultureInfo.InvariantCulture;

  static object Parse(string argument, StringBuilder bits) {
    if (argument == "null") return null;
    int colon = argument.IndexOf(':');
    if (colon < 0) throw new InvalidDataException("argument without a type: " + argument);
    string type = argument.Substring(0, colon);
    string text = argument.Substring(colon + 1);
    switch (type) {
      case "i": return int.Parse(text, NumberStyles.Integer, Invariant);
      case "l": return long.Parse(text, NumberStyles.Integer, Invariant);
      case "u": return uint.Parse(text, NumberStyles.Integer, Invariant);
      case "ul": return ulong.Parse(text, NumberStyles.Integer, Invariant);
      case "sh": return short.Parse(text, NumberStyles.Integer, Invariant);
      case "b": return bool.Parse(text);
      case "c": return text[0];
      case "s": return text;
      case "o": return new TextObject(text);
      case "d": return Double(double.Parse(text, NumberStyles.Float, Invariant), bits);
      case "dx": return Double(BitConverter.Int64BitsToDouble(Convert.ToInt64(text, 16)), bits);
      case "f": return Single(float.Parse(text, NumberStyles.Float, Invariant), bits);
      case "fx":
        return Single(BitConverter.ToSingle(BitConverter.GetBytes(Convert.ToUInt32(text, 16)), 0),
                      bits);
    }
    throw new InvalidDataException("unknown argument type: " + argument);
  }

  static object Double(double value, StringBuilder bits) {
    if (bits.Length > 0) bits.Append(',');
    bits.Append(BitConverter.DoubleToInt64Bits(value).ToString("x16"));
    return value;
  }

  static object Single(float value, StringBuilder bits) {
    if (bits.Length > 0) bits.Append(',');
    bits.Append(BitConverter.ToUInt32(BitConverter.GetBytes(value), 0).ToString("x8"));
    return value;
  }

  static int Main(string[] args) {
    if (args.Length != 2) {
      Console.Error.WriteLine("usage: mono FormatPeer.exe CASES OUTPUT");
      return 2;
    }
    var utf8 = new UTF8Encoding(false);
    using (var output = new StreamWriter(args[1], false, utf8)) {
      output.NewLine = "\n";
      foreach (string line in File.ReadAllLines(args[0], utf8)) {
        string[] fields = line.Split('\t');
        var bits = new StringBuilder();
        var values = new object[fields.Length - 1];
        for (int i = 1; i < fields.Length; i++) values[i - 1] = Parse(fields[i], bits);
        string result;
        try {
          result = "=" + String.Format(Invariant, fields[0], values);
        } catch (Exception error) {
          result = "!" + error.GetType().Name;
        }
        output.WriteLine(bits + "\t" + result);
      }
    }
    return 0;
  }
}
