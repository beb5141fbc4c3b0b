// Writes the golden save files with the runtime's own BinaryFormatter, so the game's reader and
// writer are checked against the real serialiser. The classes below mirror the game's save records:
// same names, same members in the same order, same value/reference kinds.
//
//   mcs -out:Assembly-CSharp.exe Generate.cs && mono Assembly-CSharp.exe OUTDIR
//
// The program must be named Assembly-CSharp: that is the library name inside every save file.
// For each case it writes NAME.sdf and NAME.json (the canonical savetool JSON of the same value).
// "random OUTDIR N SEED" writes N random files built the way the game's writer builds its
// collections; the game's writer must reproduce each of them byte for byte.
// "read FILE" prints the canonical JSON of a save file as the runtime reads it, to check that files
// the game writes are files the runtime reads.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public struct Guid : IEquatable<Guid> {
    public uint m_Value0, m_Value1, m_Value2, m_Value3;
    public Guid(uint a, uint b, uint c, uint d) { m_Value0 = a; m_Value1 = b; m_Value2 = c; m_Value3 = d; }
    public bool Equals(Guid o) { return m_Value0 == o.m_Value0 && m_Value1 == o.m_Value1 && m_Value2 == o.m_Value2 && m_Value3 == o.m_Value3; }
    public override bool Equals(object o) { return o is Guid && Equals((Guid)o); }
    public override int GetHashCode() {
        unchecked {
            int h = (int)m_Value0 * 397;
            h = (h ^ (int)m_Value1) * 397;
            h = (h ^ (int)m_Value2) * 397;
            return h ^ (int)m_Value3;
        }
    }
}

public struct Vector2 { public float x, y; public Vector2(float x, float y) { this.x = x; this.y = y; } }
public struct Vector3 { public float x, y, z; public Vector3(float x, float y, float z) { this.x = x; this.y = y; this.z = z; } }
public struct Vector3Int { public int x, y, z; public Vector3Int(int x, int y, int z) { this.x = x; this.y = y; this.z = z; } }
public struct Quaternion { public float x, y, z, w; public Quaternion(float x, float y, float z, float w) { this.x = x; this.y = y; this.z = z; this.w = w; } }

public enum AccessoriesType { Scope = 0, Muzzle = 1, Laser = 2, Grip = 3 }

[Serializable] public struct LevelSaves { public Dictionary<Guid, int> OpenedLevels; }
[Serializable] public struct EpisodeData { public Dictionary<Guid, SceneData> ScenesData; public List<ChangableObjectData> SceneChangableEnvironment; }
[Serializable] public struct SceneData { public PlayerScore PlayerPositionData; }
[Serializable] public struct PlayerScore {
    public Vector3 Position; public Quaternion Rotation; public int DestinationPoint; public int Health;
    public List<Guid> PlayerWeapons; public bool IsEnded; public int LastActiveWeapon;
}
[Serializable] public struct ChangableObjectData { public System.Guid ID; public bool State; }
[Serializable] public struct GlobalPlayerSettingsData {
    public float Sensitivity; public float SoundVolume; public bool IsSoundOn;
    public ButtonsPositionsStruct? ButtonsPositions; public bool IsLeftHandMain;
}
[Serializable] public struct ButtonsPositionsStruct {
    public Vector2 FireButton1, FireButton2, consumablesButton1, AIMButton, ReloadButton, InteractButton,
        consumablesButton2, NextWeaponButton, WeaponStats, HealthBar;
}
[Serializable] public struct PlayerInventory {
    public List<PlayerWeaponData> PlayerWeapons; public List<Guid> PlayerSelectedWeapons;
    public PlayerAmmunition.PlayerAmmunitionData AmmunitionData; public int Money; public bool TutorialState;
}
[Serializable] public struct PlayerWeaponData {
    public Guid Weapon; public Dictionary<AccessoriesType, int> ActiveAttachmentsIndex;
    public Dictionary<AccessoriesType, List<int>> BuyedAttachmentsAccessoriess;
}
public class PlayerAmmunition {
    [Serializable] public struct PlayerAmmunitionData {
        public Dictionary<Guid, int> Grenades; public Guid Grenade; public Dictionary<Guid, int> AIDsPacks; public Guid AIDPack;
        public List<Guid> BuyedKnifes; public Guid CurrentKnife; public PlayerBackpack PlayerBackpack;
        public PlayerAmmunitionClothes PlayerAmmunationClothes;
    }
    [Serializable] public struct PlayerBackpack { public List<Guid> BuyedBackpacks; public Guid CurrentBackpack; public Dictionary<Guid, int> BackPackItems; }
    [Serializable] public struct PlayerAmmunitionClothes {
        public Dictionary<Guid, int> BuyedBoots; public Guid CurrentBoots; public Dictionary<Guid, int> BuyedBodyArmor; public Guid CurrentBodyArmor;
    }
}

// The four math types are written through surrogates, as the game's store does.
class Vector3Surrogate : ISerializationSurrogate {
    public void GetObjectData(object o, SerializationInfo i, StreamingContext c) { var v = (Vector3)o; i.AddValue("x", v.x); i.AddValue("y", v.y); i.AddValue("z", v.z); }
    public object SetObjectData(object o, SerializationInfo i, StreamingContext c, ISurrogateSelector s) { return new Vector3(i.GetSingle("x"), i.GetSingle("y"), i.GetSingle("z")); }
}
class Vector3IntSurrogate : ISerializationSurrogate {
    public void GetObjectData(object o, SerializationInfo i, StreamingContext c) { var v = (Vector3Int)o; i.AddValue("x", v.x); i.AddValue("y", v.y); i.AddValue("z", v.z); }
    public object SetObjectData(object o, SerializationInfo i, StreamingContext c, ISurrogateSelector s) { return new Vector3Int(i.GetInt32("x"), i.GetInt32("y"), i.GetInt32("z")); }
}
class QuaternionSurrogate : ISerializationSurrogate {
    public void GetObjectData(object o, SerializationInfo i, StreamingContext c) { var v = (Quaternion)o; i.AddValue("x", v.x); i.AddValue("y", v.y); i.AddValue("z", v.z); i.AddValue("w", v.w); }
    public object SetObjectData(object o, SerializationInfo i, StreamingContext c, ISurrogateSelector s) { return new Quaternion(i.GetSingle("x"), i.GetSingle("y"), i.GetSingle("z"), i.GetSingle("w")); }
}
class Vector2Surrogate : ISerializationSurrogate {
    public void GetObjectData(object o, SerializationInfo i, StreamingContext c) { var v = (Vector2)o; i.AddValue("x", v.x); i.AddValue("y", v.y); }
    public object SetObjectData(object o, SerializationInfo i, StreamingContext c, ISurrogateSelector s) { return new Vector2(i.GetSingle("x"), i.GetSingle("y")); }
}

// The canonical savetool JSON: two-space indentation, one member or element per line.
static class CanonicalJson {
    public static string Of(object record) {
        var sb = new StringBuilder();
        sb.Append("{\n  \"type\": \"").Append(RecordName(record.GetType())).Append("\",\n  \"value\": ");
        Value(sb, record, 1);
        sb.Append("\n}\n");
        return sb.ToString();
    }
    static string RecordName(Type t) { return t.Name; }
    static void Indent(StringBuilder sb, int level) { sb.Append(' ', 2 * level); }
    static void Value(StringBuilder sb, object v, int level) {
        if (v == null) { sb.Append("null"); return; }
        if (v is bool) { sb.Append((bool)v ? "true" : "false"); return; }
        if (v is int) { sb.Append(((int)v).ToString(CultureInfo.InvariantCulture)); return; }
        if (v is uint) { sb.Append(((uint)v).ToString(CultureInfo.InvariantCulture)); return; }
        if (v is float) { sb.Append(((float)v).ToString("R", CultureInfo.InvariantCulture)); return; }
        if (v is Enum) { sb.Append(Convert.ToInt32(v).ToString(CultureInfo.InvariantCulture)); return; }
        if (v is System.Guid) { sb.Append('"').Append(((System.Guid)v).ToString("D")).Append('"'); return; }
        if (v is IDictionary) {
            var items = new List<object[]>();
            foreach (DictionaryEntry e in (IDictionary)v) items.Add(new object[] { e.Key, e.Value });
            Sequence(sb, items.Count, level, (i, l) => Sequence(sb, 2, l, (j, l2) => Value(sb, items[i][j], l2)));
            return;
        }
        if (v is IList) { var list = (IList)v; Sequence(sb, list.Count, level, (i, l) => Value(sb, list[i], l)); return; }
        var fields = v.GetType().GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic);
        if (fields.Length == 0) { sb.Append("{}"); return; }
        sb.Append("{\n");
        for (int i = 0; i < fields.Length; i++) {
            Indent(sb, level + 1);
            sb.Append('"').Append(fields[i].Name).Append("\": ");
            Value(sb, fields[i].GetValue(v), level + 1);
            sb.Append(i + 1 < fields.Length ? ",\n" : "\n");
        }
        Indent(sb, level);
        sb.Append('}');
    }
    static void Sequence(StringBuilder sb, int count, int level, Action<int, int> element) {
        if (count == 0) { sb.Append("[]"); return; }
        sb.Append("[\n");
        for (int i = 0; i < count; i++) {
            Indent(sb, level + 1);
            element(i, level + 1);
            sb.Append(i + 1 < count ? ",\n" : "\n");
        }
        Indent(sb, level);
        sb.Append(']');
    }
}

static class Program {
    static BinaryFormatter Formatter() {
        var formatter = new BinaryFormatter();
        var selector = new SurrogateSelector();
        var all = new StreamingContext(StreamingContextStates.All);
        selector.AddSurrogate(typeof(Vector3), all, new Vector3Surrogate());
        selector.AddSurrogate(typeof(Vector3Int), all, new Vector3IntSurrogate());
        selector.AddSurrogate(typeof(Quaternion), all, new QuaternionSurrogate());
        selector.AddSurrogate(typeof(Vector2), all, new Vector2Surrogate());
        formatter.SurrogateSelector = selector;
        return formatter;
    }

    static void Write(string dir, string name, object record, bool withJson) {
        using (var f = File.Create(Path.Combine(dir, name + ".sdf"))) Formatter().Serialize(f, record);
        if (withJson) File.WriteAllText(Path.Combine(dir, name + ".json"), CanonicalJson.Of(record));
    }

    // Collections as the game's writer builds them: lists hold exactly their items, dictionaries are
    // filled by Add from empty.
    static List<T> L<T>(params T[] items) { return new List<T>(items); }
    static Dictionary<K, V> D<K, V>(params object[] pairs) {
        var d = new Dictionary<K, V>();
        for (int i = 0; i < pairs.Length; i += 2) d.Add((K)pairs[i], (V)pairs[i + 1]);
        return d;
    }
    static Guid G(uint a, uint b, uint c, uint d) { return new Guid(a, b, c, d); }

    static void Golden(string dir) {
        var ep1 = G(0x1A2B3C4D, 0x00000001, 0xFFFFFFFF, 0x80000000);
        var ep2 = G(10, 0, 255, 4096);
        Write(dir, "LevelSaves", new LevelSaves { OpenedLevels = D<Guid, int>(ep1, 3, ep2, 1, G(7, 7, 7, 7), -2) }, true);
        Write(dir, "LevelSaves_empty", new LevelSaves { OpenedLevels = new Dictionary<Guid, int>() }, true);
        Write(dir, "LevelSaves_absent", new LevelSaves(), true);

        var level = G(0xDEADBEEF, 2, 3, 4);
        var score = new PlayerScore {
            Position = new Vector3(-12.5f, 0.25f, 1024f), Rotation = new Quaternion(0f, 0.6f, 0f, -0.8f),
            DestinationPoint = 4, Health = 73, PlayerWeapons = L(G(1, 2, 3, 4), G(5, 6, 7, 8)), IsEnded = true, LastActiveWeapon = 1,
        };
        Write(dir, "EpisodeData", new EpisodeData {
            ScenesData = D<Guid, SceneData>(level, new SceneData { PlayerPositionData = score }),
            SceneChangableEnvironment = L(
                new ChangableObjectData { ID = new System.Guid("00112233-4455-6677-8899-aabbccddeeff"), State = true },
                new ChangableObjectData { ID = new System.Guid("f81d4fae-7dec-11d0-a765-00a0c91e6bf6"), State = false },
                new ChangableObjectData { ID = System.Guid.Empty, State = true }),
        }, true);
        Write(dir, "EpisodeData_fresh", new EpisodeData {
            ScenesData = D<Guid, SceneData>(level, new SceneData { PlayerPositionData = new PlayerScore {
                Rotation = new Quaternion(0f, 0f, 0f, 1f), Health = 100, PlayerWeapons = new List<Guid>() } }),
            SceneChangableEnvironment = new List<ChangableObjectData>(),
        }, true);

        var layout = new ButtonsPositionsStruct {
            FireButton1 = new Vector2(-220f, 180f), FireButton2 = new Vector2(220f, 180f), consumablesButton1 = new Vector2(-96.5f, 40f),
            AIMButton = new Vector2(-300f, 60f), ReloadButton = new Vector2(-150f, 300.75f), InteractButton = new Vector2(0f, 250f),
            consumablesButton2 = new Vector2(96.5f, 40f), NextWeaponButton = new Vector2(-40f, -0.5f), WeaponStats = new Vector2(310f, -60f),
            HealthBar = new Vector2(0.1f, -1e3f),
        };
        Write(dir, "GlobalPlayerSettingsData", new GlobalPlayerSettingsData {
            Sensitivity = 3.7f, SoundVolume = 0.35f, IsSoundOn = true, ButtonsPositions = layout, IsLeftHandMain = true }, true);
        Write(dir, "GlobalPlayerSettingsData_nolayout", new GlobalPlayerSettingsData {
            Sensitivity = 5f, SoundVolume = 1f, IsSoundOn = true, IsLeftHandMain = false }, true);

        var pistol = G(0x11111111, 0x22222222, 0x33333333, 0x44444444);
        var rifle = G(0xA0000001, 0, 0, 1);
        var smg = G(0xA0000002, 0, 0, 2);
        var frag = G(0xB0000001, 9, 9, 9);
        var medkit = G(0xC0000001, 8, 8, 8);
        Write(dir, "PlayerInventory", new PlayerInventory {
            PlayerWeapons = L(
                new PlayerWeaponData { Weapon = pistol },
                new PlayerWeaponData {
                    Weapon = rifle,
                    ActiveAttachmentsIndex = D<AccessoriesType, int>(AccessoriesType.Scope, 2, AccessoriesType.Laser, 0),
                    BuyedAttachmentsAccessoriess = D<AccessoriesType, List<int>>(AccessoriesType.Scope, L(0, 2), AccessoriesType.Laser, L(0)),
                },
                new PlayerWeaponData {
                    Weapon = smg, ActiveAttachmentsIndex = new Dictionary<AccessoriesType, int>(),
                    BuyedAttachmentsAccessoriess = D<AccessoriesType, List<int>>(AccessoriesType.Grip, new List<int>(), AccessoriesType.Muzzle, null),
                }),
            PlayerSelectedWeapons = L(pistol, rifle),
            AmmunitionData = new PlayerAmmunition.PlayerAmmunitionData {
                Grenades = D<Guid, int>(frag, 3), Grenade = frag, AIDsPacks = D<Guid, int>(medkit, 2), AIDPack = medkit,
                BuyedKnifes = new List<Guid>(),
            },
            Money = 12345, TutorialState = false,
        }, true);
        Write(dir, "PlayerInventory_full", new PlayerInventory {
            PlayerWeapons = new List<PlayerWeaponData>(), PlayerSelectedWeapons = new List<Guid>(),
            AmmunitionData = new PlayerAmmunition.PlayerAmmunitionData {
                Grenades = new Dictionary<Guid, int>(), Grenade = frag, AIDsPacks = new Dictionary<Guid, int>(), AIDPack = medkit,
                BuyedKnifes = L(G(1, 0, 0, 0)), CurrentKnife = G(1, 0, 0, 0),
                PlayerBackpack = new PlayerAmmunition.PlayerBackpack {
                    BuyedBackpacks = L(G(2, 0, 0, 0), G(2, 0, 0, 1)), CurrentBackpack = G(2, 0, 0, 1), BackPackItems = D<Guid, int>(frag, 1, medkit, 0) },
                PlayerAmmunationClothes = new PlayerAmmunition.PlayerAmmunitionClothes {
                    BuyedBoots = D<Guid, int>(G(3, 0, 0, 0), 1), CurrentBoots = G(3, 0, 0, 0),
                    BuyedBodyArmor = D<Guid, int>(G(4, 0, 0, 0), int.MaxValue), CurrentBodyArmor = G(4, 0, 0, 0) },
            },
            Money = -50, TutorialState = true,
        }, true);
        Write(dir, "Vector3Int", new Vector3Int(-1, 0, 2147483647), false);

        // Written the way a running game grows its collections: lists with spare capacity, a dictionary
        // whose removed entry left a hole that a later entry filled. Read only; the game's writer
        // stores the same values more compactly.
        var weapons = new List<Guid>();
        for (uint i = 1; i <= 5; i++) weapons.Add(G(i, i, i, i));
        var grenades = new Dictionary<Guid, int>();
        grenades.Add(G(1, 0, 0, 0), 1); grenades.Add(G(2, 0, 0, 0), 2); grenades.Add(G(3, 0, 0, 0), 3);
        grenades.Remove(G(2, 0, 0, 0)); grenades.Add(G(4, 0, 0, 0), 4);
        var owned = new List<PlayerWeaponData>();
        owned.Add(new PlayerWeaponData { Weapon = pistol });
        Write(dir, "PlayerInventory_grown", new PlayerInventory {
            PlayerWeapons = owned, PlayerSelectedWeapons = weapons,
            AmmunitionData = new PlayerAmmunition.PlayerAmmunitionData { Grenades = grenades, Grenade = G(4, 0, 0, 0) },
            Money = 7, TutorialState = true,
        }, true);
    }

    static Random rng;
    static int N(int max) { return rng.Next(max + 1); }
    static bool Coin() { return rng.Next(2) == 0; }
    static uint U() { return Coin() ? (uint)rng.Next(4) : (uint)rng.Next() * 2u + (uint)rng.Next(2); }
    static int I() { return Coin() ? rng.Next(-3, 4) : rng.Next(int.MinValue, int.MaxValue); }
    static float F() { return Coin() ? (float)rng.Next(-8, 9) / 4f : (float)(rng.NextDouble() * 2000 - 1000); }
    static Guid RG() { return G(U(), U(), U(), U()); }
    static List<T> RL<T>(Func<T> make) { if (N(5) == 0) return null; var a = new T[N(4)]; for (int i = 0; i < a.Length; i++) a[i] = make(); return new List<T>(a); }
    static Dictionary<K, V> RD<K, V>(Func<K> key, Func<V> value) {
        if (N(5) == 0) return null;
        var d = new Dictionary<K, V>();
        int n = N(4);
        for (int i = 0; i < n; i++) { var k = key(); if (!d.ContainsKey(k)) d.Add(k, value()); }
        return d;
    }
    static AccessoriesType RA() { return (AccessoriesType)rng.Next(4); }
    static PlayerScore RScore() {
        return new PlayerScore { Position = new Vector3(F(), F(), F()), Rotation = new Quaternion(F(), F(), F(), F()),
            DestinationPoint = I(), Health = I(), PlayerWeapons = RL(RG), IsEnded = Coin(), LastActiveWeapon = I() };
    }
    static object RandomRecord() {
        switch (rng.Next(4)) {
        case 0: return new LevelSaves { OpenedLevels = RD(RG, I) };
        case 1: return new EpisodeData { ScenesData = RD(RG, () => new SceneData { PlayerPositionData = RScore() }),
            SceneChangableEnvironment = RL(() => new ChangableObjectData { ID = System.Guid.NewGuid(), State = Coin() }) };
        case 2: {
            var s = new GlobalPlayerSettingsData { Sensitivity = F(), SoundVolume = F(), IsSoundOn = Coin(), IsLeftHandMain = Coin() };
            if (Coin()) s.ButtonsPositions = new ButtonsPositionsStruct { FireButton1 = new Vector2(F(), F()), HealthBar = new Vector2(F(), F()), AIMButton = new Vector2(F(), F()) };
            return s;
        }
        default:
            return new PlayerInventory {
                PlayerWeapons = RL(() => new PlayerWeaponData { Weapon = RG(), ActiveAttachmentsIndex = RD(RA, I), BuyedAttachmentsAccessoriess = RD(RA, () => RL(I)) }),
                PlayerSelectedWeapons = RL(RG),
                AmmunitionData = new PlayerAmmunition.PlayerAmmunitionData {
                    Grenades = RD(RG, I), Grenade = RG(), AIDsPacks = RD(RG, I), AIDPack = RG(), BuyedKnifes = RL(RG), CurrentKnife = RG(),
                    PlayerBackpack = new PlayerAmmunition.PlayerBackpack { BuyedBackpacks = RL(RG), CurrentBackpack = RG(), BackPackItems = RD(RG, I) },
                    PlayerAmmunationClothes = new PlayerAmmunition.PlayerAmmunitionClothes { BuyedBoots = RD(RG, I), CurrentBoots = RG(), BuyedBodyArmor = RD(RG, I), CurrentBodyArmor = RG() },
                },
                Money = I(), TutorialState = Coin(),
            };
        }
    }

    static int Main(string[] args) {
        if (args.Length == 1) { Golden(args[0]); return 0; }
        if (args.Length == 4 && args[0] == "random") {
            rng = new Random(int.Parse(args[3]));
            for (int i = 0, n = int.Parse(args[2]); i < n; i++) Write(args[1], "random" + i, RandomRecord(), true);
            return 0;
        }
        if (args.Length == 2 && args[0] == "read") {
            using (var f = File.OpenRead(args[1])) Console.Write(CanonicalJson.Of(Formatter().Deserialize(f)));
            return 0;
        }
        Console.Error.WriteLine("usage: Assembly-CSharp.exe OUTDIR | random OUTDIR COUNT SEED | read FILE");
        return 2;
    }
}
